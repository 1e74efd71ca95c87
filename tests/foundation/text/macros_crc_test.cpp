/*
 * Checks the checksum and the two kinds of macro in configured texts: environment variables, whose
 * expansion looks at the disk to decide on a separator, and node numbers, which are plain text
 * replacement. ScopedEnv sets the variables, and TempDir supplies a real directory and file for
 * the separator rule.
 */
#include <gtest/gtest.h>

#include "foundation/text/crc32.h"
#include "foundation/text/macros.h"
#include "platform/files/dos_path.h"
#include "tests/support/temp_dir.h"

namespace zpm {
namespace {

using test::ScopedEnv;
using test::TempDir;

TEST(Crc32, MatchesTheUncomplementedIeeeValue) {
  // The usual CRC-32 of "abc" is 352441C2h, and this is its complement. Empty input leaves the
  // starting value, all ones.
  EXPECT_EQ(Crc32("abc"), 0xCADBBE3Du);
  EXPECT_EQ(Crc32(""), 0xFFFFFFFFu);
  EXPECT_EQ(Crc32Hex("abc"), "CADBBE3D");
  EXPECT_EQ(PasswordCheckValue("secret"), PasswordCheckValue("SECRET"));
  // An empty password gives 0, not the FFFFFFFFh that the checksum of empty input would give.
  EXPECT_EQ(PasswordCheckValue(""), 0u);
}

TEST(ExpandEnvironment, AppendsABackslashOnlyForExistingDirectories) {
  TempDir dir;
  dir.MakeDir("zp");
  dir.Write("zp/toss", "");
  {
    // A program file typed through a macro stays a file name.
    ScopedEnv program("ZPM_TEST_TOSS", dir.Path("zp/toss"));
    EXPECT_EQ(ExpandEnvironment("$[ZPM_TEST_TOSS]"), dir.Path("zp/toss"));
  }
  std::string zp = dir.Path("zp");  // no trailing separator
  // Values keep the case they are set in: they name host paths.
  ScopedEnv env("ZP", zp);
  EXPECT_EQ(ExpandEnvironment("$[ZP]\\IN\\"), zp + "\\IN\\");
  // The separator is added only when the text after the macro does not bring its own. A value that
  // already ends in one is not trimmed, which gives the doubled backslash in the last check.
  EXPECT_EQ(ExpandEnvironment("$[ZP]IN\\"), zp + "\\IN\\");
  {
    ScopedEnv missing("ZP", dir.Path("nothing"));
    EXPECT_EQ(ExpandEnvironment("$[ZP]IN\\"), dir.Path("nothing") + "IN\\");
  }
  ScopedEnv ended("ZP", "c:\\zp\\");
  EXPECT_EQ(ExpandEnvironment("$[ZP]IN\\"), "c:\\zp\\IN\\");
  EXPECT_EQ(ExpandEnvironment("$[ZP]\\IN\\"), "c:\\zp\\\\IN\\");
}

TEST(ExpandEnvironment, UnsetEmptyAndUnclosedMacros) {
  ScopedEnv unset("ZPM_TEST_NOPE", "");
  ScopedEnv a("ZPM_TEST_A", "one");
  ScopedEnv b("ZPM_TEST_B", "two");
  EXPECT_EQ(ExpandEnvironment("$[ZPM_TEST_NOPE]\\X"), "\\X");
  EXPECT_EQ(ExpandEnvironment("$[ZPM_TEST_A]-$[ZPM_TEST_B]"), "one-two");
  // An empty macro name ends the expansion, so the valid macro after it stays as text too.
  EXPECT_EQ(ExpandEnvironment("x$[]$[ZPM_TEST_A]"), "x$[]$[ZPM_TEST_A]");
  EXPECT_EQ(ExpandEnvironment("$[ZPM_TEST_A]$[unclosed"), "one$[unclosed");
}

TEST(ExpandEnvironment, ASelfReferringVariableEnds) {
  ScopedEnv loop("ZPM_TEST_LOOP", "$[ZPM_TEST_LOOP]");
  EXPECT_EQ(ExpandEnvironment("$[ZPM_TEST_LOOP]"), "$[ZPM_TEST_LOOP]");
}

TEST(ExpandNode, ReplacesEveryMacroForTheNode) {
  // The task number is the node number less one: node 1 gives 0, padded to 000.
  EXPECT_EQ(ExpandNode("$TASK$ $[PADTASK] $[PADNODE] $NODE$", 1), "0 000 001 1");
  EXPECT_EQ(ExpandNode("$[PADNODE]/$NODE$/$NODE$", 12), "012/12/12");
  EXPECT_EQ(ExpandNode("$node$", 3), "$node$");
  // This variant ignores case but replaces only the first of each macro, so the second $NODE$
  // stays.
  EXPECT_EQ(ExpandNodeFirst("$node$ $NODE$ $[padtask]", 3), "3 $NODE$ 002");
}

}  // namespace
}  // namespace zpm
