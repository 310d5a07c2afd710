/*
 * Stores the three part callbacks and sets the page's flags and title.
 */
#include "demo_page.h"

DemoPage::DemoPage(int flags, QString titleKey, Part header, Part body, Part footer)
    : header_(std::move(header)), body_(std::move(body)), footer_(std::move(footer)) {
    setFlags(flags);
    setTitle(std::move(titleKey));
}
