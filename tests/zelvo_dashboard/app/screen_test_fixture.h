#pragma once

#include "app_context_fixture.h"
#include "widget_fixture.h"

// The screens' tests: the kit's fonts and theme, and the words and the login
// status of the test context. Call from initTestCase.
inline void initScreenTests() {
    initWidgetTests();
    testContext().serveWidgetKit();
}
