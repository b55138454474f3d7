// libaskel's help client in a named locale (this program runs in C.UTF-8)
// and before DEZUvozInit; both need a process of their own.
#include <gtest/gtest.h>  // before the X headers

#include "askel/askel.h"
#include "tests/askel/help_fixture.hpp"
#include "tests/support/xvfb_display.hpp"

#include <clocale>

int test_init(Display *display, const char *clientClass) { return DEZUvozInit(display, clientClass); }

#include "tests/askel/help_locale_cases.hpp"
