/*
 * Loads the word table from a JSON asset and looks texts up in it by current language and key. The
 * language and the temperature unit are kept apart from the table, so both can be set before it is
 * loaded; until then lookups give back the key itself, apart from the unit signs that get builds
 * on its own.
 */
#include "state/string_table.h"

#include "state/console_log.h"

#include <QFile>

StringTable::StringTable(QString assetPath) : assetPath_(std::move(assetPath)) {}

QCoro::Task<bool> StringTable::loadStringTable() {
    if (loaded_) {
        co_return true;
    }
    QFile file(assetPath_);
    if (!file.open(QIODevice::ReadOnly)) {
        ConsoleLog::line(QStringLiteral("ERR: ") + file.errorString());
        co_return false;
    }
    auto decoded = JsonText::parse(file.readAll());
    // The table is replaced only after the whole asset has parsed as an object. A failed load
    // leaves the old table and loaded_ false, so the next call reads the asset again.
    if (!decoded || !decoded->is_object()) {
        ConsoleLog::line(QStringLiteral("ERR: string table is not a JSON object"));
        co_return false;
    }
    table_ = std::move(*decoded);
    loaded_ = true;
    co_return true;
}

// The unit signs are answered before the table is consulted, so they work in every language and an
// entry of the same name in the asset is not used. With the unit "F", "DEG" gives "°F".
QString StringTable::get(const QString& key) const {
    if (key == QLatin1StringView("DEG")) {
        return QStringLiteral("°") + tempUnit_;
    }
    if (key == QLatin1StringView("m2")) {
        return QStringLiteral("m²");
    }
    if (key == QLatin1StringView("ft2")) {
        return QStringLiteral("ft²");
    }
    const auto language = table_.find(JsonValue::toStd(lang_));
    if (language == table_.end()) {
        return key;
    }
    // A word missing from the current language shows as its key; no other language is tried.
    return JsonValue::text(*language, JsonValue::toStd(key)).value_or(key);
}

QString StringTable::setLang(const std::optional<QString>& code) {
    static const QList<QPair<QString, QString>> twoLetter{
        {QStringLiteral("zh"), QStringLiteral("CH")},
        {QStringLiteral("ja"), QStringLiteral("JP")},
        {QStringLiteral("pt"), QStringLiteral("BR")},
        {QStringLiteral("es"), QStringLiteral("ES")},
        {QStringLiteral("th"), QStringLiteral("THAI")},
        {QStringLiteral("vi"), QStringLiteral("VN")},
        {QStringLiteral("id"), QStringLiteral("BAH")}};
    // Stays "EN" when there is no code or neither list has it. The comparison is exact, case
    // included: "pt" gives "BR" and "BR" stays "BR", but "br" gives "EN".
    QString chosen = QStringLiteral("EN");
    if (code) {
        for (const auto& [supported, name] : languageNames()) {
            if (*code == supported) {
                chosen = supported;
            }
        }
        for (const auto& [shortCode, supported] : twoLetter) {
            if (*code == shortCode) {
                chosen = supported;
            }
        }
    }
    lang_ = chosen;
    return chosen;
}

QString StringTable::setTempUnit(const QString& unit) {
    // Anything but a capital "F" counts as Celsius, so get can append the unit unchecked.
    tempUnit_ = unit == QLatin1StringView("F") ? QStringLiteral("F") : QStringLiteral("C");
    return tempUnit_;
}

const QList<QPair<QString, QString>>& StringTable::languageNames() {
    static const QList<QPair<QString, QString>> names{
        {QStringLiteral("EN"), QStringLiteral("English")},
        {QStringLiteral("BR"), QStringLiteral("Portugues(Brasil)")},
        {QStringLiteral("ES"), QStringLiteral("Español")},
        {QStringLiteral("VN"), QStringLiteral("Tiếng Việt")},
        {QStringLiteral("THAI"), QStringLiteral("ไทย")},
        {QStringLiteral("BAH"), QStringLiteral("Bahasa(Indonesia)")},
        {QStringLiteral("CH"), QStringLiteral("中文(简体字)")},
        {QStringLiteral("TW"), QStringLiteral("中文(繁體字 台灣)")},
        {QStringLiteral("HK"), QStringLiteral("中文(繁體字 香港)")},
        {QStringLiteral("JP"), QStringLiteral("日本語")}};
    return names;
}
