#pragma once

#include "page/zelvo_page.h"

#include <functional>

// A page made of callbacks, so the gallery can show each layout of the kit.
class DemoPage : public ZelvoPage {
    Q_OBJECT
public:
    using Part = std::function<QWidget*()>;

    DemoPage(int flags, QString titleKey, Part header, Part body, Part footer);

protected:
    QWidget* header() override { return header_ ? header_() : nullptr; }
    QWidget* body() override { return body_ ? body_() : nullptr; }
    QWidget* footer() override { return footer_ ? footer_() : nullptr; }

private:
    Part header_;
    Part body_;
    Part footer_;
};
