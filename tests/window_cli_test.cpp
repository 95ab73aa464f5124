// ulmclock's command line: what it cannot follow ends it with status 2 and
// a message, before any window opens (the tests run without a display).
#include <gtest/gtest.h>

#include <string>

#include "command_run.h"

namespace {

using ulm::testing::Outcome;

Outcome run(const std::string& arguments) {
  // No display: a command line the program takes would end in status 1.
  return ulm::testing::run_command("env -u DISPLAY -u WAYLAND_DISPLAY " +
                                   std::string(ULM_BINARY_DIR) + "/ulmclock " + arguments +
                                   " 2>&1");
}

TEST(WindowCli, RefusesWhatItCannotFollow) {
  const struct {
    const char* arguments;
    const char* named;  // what the message quotes
  } cases[] = {
      {"--pase 48", "'--pase'"},
      {"--pace 48 extra", "'extra'"},
      {"--pace 1e-10", "'1e-10'"},  // a step every 317 years
      {"--pace 1e300", "'1e300'"},
      {"--pace 0", "'0'"},
      {"--pace -2", "'-2'"},
      {"--pace inf", "'inf'"},
      {"--pace fast", "'fast'"},
      {"--pace", "--pace needs a value"},
      {"--scale 0", "'0'"},
      {"--scale 9", "'9'"},
      {"--scale 1.5", "'1.5'"},
      {"--scale", "--scale needs a value"},
      // Only the written form of the help.
      {"--pace 1e2", "'1e2'"},
      {"--pace +48", "'+48'"},
      {"--pace 0x10", "'0x10'"},
      // A second one would silently win.
      {"--pace 48 --pace 12", "--pace is given twice"},
      {"--scale 2 --scale 3", "--scale is given twice"},
      {"--now --pace 48 --now", "--now is given twice"},
      {"--real-sky --now --real-sky", "--real-sky is given twice"},
      {"--real-sky=1", "'--real-sky=1'"},
  };
  for (const auto& c : cases) {
    const Outcome o = run(c.arguments);
    EXPECT_EQ(o.status, 2) << c.arguments << ": " << o.output;
    EXPECT_NE(o.output.find(c.named), std::string::npos) << c.arguments << ": " << o.output;
    EXPECT_NE(o.output.find("usage: ulmclock"), std::string::npos) << o.output;
  }
}

TEST(WindowCli, TakesWhatItCanFollow) {
  for (const char* arguments :
       {"--pace 48", "--pace max", "--pace 0.5", "--scale 2", "--real-sky", ""}) {
    const Outcome o = run(arguments);
    // It gets as far as the window, which this test has none for.
    EXPECT_EQ(o.status, 1) << arguments << ": " << o.output;
    EXPECT_NE(o.output.find("cannot open the window"), std::string::npos) << o.output;
  }
  for (const char* arguments : {"--help", "--pase 48 --help"}) {
    const Outcome o = run(arguments);
    EXPECT_EQ(o.status, 0) << arguments;
    EXPECT_NE(o.output.find("usage: ulmclock"), std::string::npos) << o.output;
  }
}

}  // namespace
