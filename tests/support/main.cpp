// The main program of every unit test: the installation tree and the
// temporary directory the tests run with, unless the environment names
// others, then GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char **argv) {
    setenv("TARNO", TARNO_TEST_ROOT, 0);
    setenv("TMP", TARNO_TEST_TMP, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
