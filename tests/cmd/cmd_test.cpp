// The command record and the session's services seen from a command
// library: the sample library links against cmd.h and the libraries below
// the command layers only (no session, no windows), and runs here against a
// fake services record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "child.h"
#include "fatal.h"
#include "heapfixture.h"
#include "samplecmds.h"
#include "types.h"

using namespace tarno;

namespace {

// What the fake session was asked.
struct asked {
    std::vector<std::string> informs;
    std::vector<celltype> results;   // paragraphs given to putleft
    std::vector<std::string> prompts;
    const char *answer = nullptr;    // the dialogue's answer; null: cancelled
    window *called = nullptr;        // the window every service was called with
};
asked fake;

// Commands never look inside a window: any distinct address does.
char thewindow;
window *const w = reinterpret_cast<window *>(&thewindow);

void usefakeservices() {
    fake = asked{};
    cmdservices.inform = [](window *x, const char *text) {
        fake.called = x;
        fake.informs.push_back(text);
    };
    cmdservices.putleft = [](celltype def, ordtype, celltype) { fake.results.push_back(def); };
    cmdservices.dialogue = [](window *x, const char *prompt, const char *) -> char * {
        fake.called = x;
        fake.prompts.push_back(prompt);
        return fake.answer != nullptr ? mystrdup(fake.answer) : nullptr;
    };
    // A text reads as a predicate unless it is "junk".
    cmdservices.strtopred = [](window *, const char *text, celltype) -> celltype {
        return std::string(text) == "junk" ? bottom : mksym(text);
    };
}

listtype zeds(unsigned n) {
    listtype l = nil;
    while (n-- > 0) l = mkconslist(mksym("zed"), l);
    return l;
}

}  // namespace

TEST(Commands, ALibraryRunsAgainstTheServicesAlone) {
    testsupport::expectinchild([] {
        heaptest::startheap();
        usefakeservices();
        using namespace samplecmds;
        // Applicability, by the whole selection and by one zed.
        EXPECT_FALSE(countcmdobject.abfn(w, nil).applicable());
        EXPECT_TRUE(countcmdobject.abfn(w, zeds(3)).applicable());
        EXPECT_STREQ(firstcmdobject.abfn(w, zeds(2)).key, "N_ONEONLY");
        EXPECT_TRUE(firstcmdobject.abfn1(mksym("z")).applicable());
        EXPECT_EQ(countcmdobject.abfn1, nullptr);
        // A void command does its own work through the services.
        celltype cmd = countcmdobject.mkfn(zeds(3));
        performing<VOIDFN>(countcmdobject)(w, cmd);
        EXPECT_EQ(fake.informs, std::vector<std::string>{"3 zeds selected"});
        EXPECT_EQ(fake.called, w);
        EXPECT_EQ(fake.results, std::vector<celltype>{cmd});
        // A rewriting command returns the rewritten paragraph.
        celltype zed = mksym("only");
        EXPECT_EQ(performing<MULTI>(firstcmdobject)(zed), zed);
        // A dialogue: answered, cancelled, and answered with text that does
        // not read.
        celltype ask = askcmdobject.mkfn(zeds(1));
        fake.answer = "x > 0";
        celltype pred = performing<CMD2DEF>(askcmdobject)(w, ask);
        ASSERT_NE(pred, bottom);
        EXPECT_STREQ(symtext(pred), "x > 0");
        fake.answer = nullptr;
        EXPECT_EQ(performing<CMD2DEF>(askcmdobject)(w, ask), bottom);
        fake.answer = "junk";
        EXPECT_EQ(performing<CMD2DEF>(askcmdobject)(w, ask), bottom);
        EXPECT_EQ(fake.prompts.size(), 3u);
    });
}

// A record read as another kind than its own, and a service the session
// has not filled, end the run with a text that names them; a popup longer
// than the message line is cut at 127 characters.
TEST(Commands, KindsAndServicesAreChecked) {
    auto o = testsupport::ejectinchild([] { performing<MULTI>(samplecmds::countcmdobject); });
    EXPECT_NE(o.err.find("command \"count\" of kind 0 performed as kind 1"), std::string::npos) << o.err;
    o = testsupport::ejectinchild([] { cmdservices.sendjump(w, 1, bottom, bottom); });
    EXPECT_NE(o.err.find("the session's service sendjump is not available"), std::string::npos) << o.err;
    testsupport::expectinchild([] {
        usefakeservices();
        popup(w, "%s", std::string(300, 'x').c_str());
        ASSERT_EQ(fake.informs.size(), 1u);
        EXPECT_EQ(fake.informs[0], std::string(127, 'x'));
        popup(w, "no placeholders, 100%% plain");
        EXPECT_EQ(fake.informs[1], "no placeholders, 100% plain");
    });
}
