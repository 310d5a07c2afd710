#include "settings/carbon/carbon_level_table.h"

#include "controls/std_icon_button.h"
#include "controls/zelvo_text_input.h"
#include "settings/parts/plus_button.h"
#include "style/words.h"
#include "style/zelvo_colors.h"
#include "style/zelvo_icons.h"
#include "style/zelvo_style.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpressionValidator>

namespace {

constexpr int deleteColumn = CarbonLevelTable::yearCount + 1;
constexpr QMargins cellMargins(4, 4, 4, 4);

QLabel* headerCell(const QString& text) {
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(ZelvoStyle::font(ZelvoStyle::tileTitle));
    label->setContentsMargins(cellMargins);
    label->setMinimumHeight(36);
    return label;
}

} // namespace

CarbonLevelTable::CarbonLevelTable(QStringList years, std::shared_ptr<StateCell<int>> count,
                                   std::vector<Level> levels, std::function<void()> add,
                                   std::function<void(int)> remove, QWidget* parent)
    : QWidget(parent), count_(std::move(count)), levels_(std::move(levels)), add_(std::move(add)),
      remove_(std::move(remove)), grid_(new QGridLayout(this)) {
    grid_->setContentsMargins(1, 1, 1, 1);
    grid_->setSpacing(0);
    grid_->addWidget(headerCell(word(QStringLiteral("level_name"))), 0, 0);
    for (int year = 0; year < yearCount; ++year) {
        grid_->addWidget(headerCell(years.value(year)), 0, year + 1);
        grid_->setColumnStretch(year + 1, 2);
    }
    grid_->setColumnStretch(0, 3);
    grid_->setColumnMinimumWidth(deleteColumn, 46);
    count_->watch(this, [this] { showRows(); });
    showRows();
}

ZelvoTextInput* CarbonLevelTable::nameInput(int level) const {
    return level >= 1 && level <= rows_.size() ? rows_.at(level - 1).name : nullptr;
}

ZelvoTextInput* CarbonLevelTable::valueInput(int level, int year) const {
    if (level < 1 || level > rows_.size() || year < 0 || year >= yearCount) {
        return nullptr;
    }
    return rows_.at(level - 1).values.at(year);
}

QWidget* CarbonLevelTable::deleteButton(int level) const {
    return level >= 1 && level <= rows_.size() ? rows_.at(level - 1).remove : nullptr;
}

ZelvoTextInput* CarbonLevelTable::valueInput(const std::shared_ptr<StateCell<QString>>& cell) {
    ZelvoTextInput::Options options;
    options.init = cell->value();
    options.keyboardType = ZelvoTextInput::KeyboardType::Decimal;
    options.inputFormatter =
        new QRegularExpressionValidator(QRegularExpression(QString(valuePattern)));
    options.margin = cellMargins;
    options.textAlign = Qt::AlignRight;
    return new ZelvoTextInput(cell, options);
}

void CarbonLevelTable::drop(QWidget* widget) {
    // Later: the button that changed the count may still be handling its tap.
    grid_->removeWidget(widget);
    widget->hide();
    widget->deleteLater();
}

void CarbonLevelTable::showRows() {
    for (const Row& row : std::as_const(rows_)) {
        drop(row.name);
        for (ZelvoTextInput* value : row.values) {
            drop(value);
        }
        drop(row.remove);
    }
    rows_.clear();
    if (addButton_) {
        drop(addButton_);
        addButton_ = nullptr;
    }

    const int count = qBound(0, count_->value(), maxLevels);
    for (int index = 0; index < count; ++index) {
        const Level& level = levels_.at(index);
        Row row;
        ZelvoTextInput::Options nameOptions;
        nameOptions.hintText = QStringLiteral("level_name");
        nameOptions.init = level.name->value();
        nameOptions.length = nameLength;
        nameOptions.margin = cellMargins;
        row.name = new ZelvoTextInput(level.name, nameOptions);
        grid_->addWidget(row.name, index + 1, 0);
        for (int year = 0; year < yearCount; ++year) {
            row.values[year] = valueInput(level.values.at(year));
            grid_->addWidget(row.values[year], index + 1, year + 1);
        }
        StdIconButton::Options deleteOptions;
        deleteOptions.width = 30;
        deleteOptions.colour = QColor::fromRgba(ZelvoColors::alert);
        deleteOptions.padding = QMargins(4, 4, 4, 4);
        const int number = index + 1;
        row.remove = new StdIconButton(
            ZelvoIcons::path(QStringLiteral("delete.svg")), [this, number] { remove_(number); },
            deleteOptions);
        grid_->addWidget(row.remove, index + 1, deleteColumn, Qt::AlignCenter);
        rows_.append(row);
    }
    if (count < maxLevels) {
        addButton_ = new PlusButton([this] { add_(); });
        grid_->addWidget(addButton_, count + 1, deleteColumn, Qt::AlignCenter);
    }
    update();
}

void CarbonLevelTable::paintEvent(QPaintEvent*) {
    // The grid's lines around the header and the levels; the "+" row has none.
    const int lastRow = static_cast<int>(rows_.size());
    const QRect table = grid_->cellRect(0, 0).united(grid_->cellRect(lastRow, deleteColumn));
    if (!table.isValid()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(ZelvoColors::fontGray), 0.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(table));
    for (int row = 1; row <= lastRow; ++row) {
        const qreal y = grid_->cellRect(row, 0).top();
        painter.drawLine(QPointF(table.left(), y), QPointF(table.right() + 1, y));
    }
    for (int column = 1; column <= deleteColumn; ++column) {
        const qreal x = grid_->cellRect(0, column).left();
        painter.drawLine(QPointF(x, table.top()), QPointF(x, table.bottom() + 1));
    }
}
