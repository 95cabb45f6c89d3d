// Keyed message tables: the explanatory texts of the checker, the parser and
// the menus, read from a message file under the installation root at the
// first lookup and kept for the life of the process.
//
// A message file holds one message a line: the key, one or more TABs, the
// text and a newline.
#include <cstdio>
#include <string>
#include <string_view>

#include "eject.h"
#include "misc.h"

namespace tarno {

namespace {

constexpr size_t maxkey = 63;    // longer keys keep their first 63 characters
constexpr size_t maxmess = 255;  // longer texts keep their first 255

unsigned keyhash(const char *key) {
    unsigned sum = 0;
    for (const unsigned char *p = reinterpret_cast<const unsigned char *>(key); *p != '\0'; p++)
        sum += *p;
    return sum % 64;
}

void addmess(messtabletype *table, const std::string &key, const std::string &mess) {
    keyedmess *m = static_cast<keyedmess *>(myalloc(sizeof(keyedmess)));
    m->key = mystrdup(key.c_str());
    m->mess = mystrdup(mess.c_str());
    // In front of its bucket, so that a later line for the same key wins.
    keyedmess **bucket = &table->table[keyhash(m->key)];
    m->next = *bucket;
    *bucket = m;
}

void initmesstable(messtabletype *table) {
    for (keyedmess *&bucket : table->table) bucket = nullptr;
    char *path = rooted(table->filename);
    FILE *fp = myfopen(path, "r", EJECT);
    myfree(path);
    for (;;) {
        std::string key, mess;
        int c;
        while ((c = getc(fp)) != EOF && c != '\t' && c != '\n')
            if (key.size() < maxkey) key += static_cast<char>(c);
        // A key that runs into the end of the file is dropped, with or
        // without TABs after it.
        if (c == EOF) break;
        while (c == '\t') c = getc(fp);
        if (c == EOF) break;
        while (c != EOF && c != '\n') {
            if (mess.size() < maxmess) mess += static_cast<char>(c);
            c = getc(fp);
        }
        // A last line with its text but without its newline still counts.
        addmess(table, key, mess);
        if (c == EOF) break;
    }
    // Everything is in memory now; the descriptor is not kept.
    myfclose(fp);
}

}  // namespace

const char *messfind(messtabletype *table, const char *key) {
    if (!table->ready) {
        initmesstable(table);
        table->ready = TRUE;
    }
    for (keyedmess *m = table->table[keyhash(key)]; m != nullptr; m = m->next)
        if (m->key == std::string_view(key)) return m->mess;
    return nullptr;
}

const char *messlookup(messtabletype *table, const char *key) {
    if (const char *mess = messfind(table, key)) return mess;
    eject(("message() failed to find key: " + std::string(key)).c_str());
}

}  // namespace tarno
