/*
 * Tests JSON handling from the bottom up: an insertion-ordered map with an index, Json objects,
 * the SipHash function and the bounded parser JsonText::parse. The map is run against a plain
 * vector that serves as the model of right behaviour. For the parser, generators write compact
 * documents, so that an accepted one can be compared byte for byte with its dump, which checks
 * order and values at once. Where a case sits exactly on a limit, the limit comes from the tested
 * code's own constants.
 */
#include "state/bounded_json_builder.h"
#include "state/indexed_ordered_map.h"
#include "state/json.h"
#include "state/sip_hash.h"

#include <QDate>
#include <QTest>

#include <map>
#include <random>
#include <string>
#include <vector>

using IntMap = IndexedOrderedMap<std::string, int>;
using Model = std::vector<std::pair<std::string, int>>;

namespace {

// The map must hold exactly the model's members, in its order, each found
// where it stands; keys outside the model must not be found.
bool matches(const IntMap& map, const Model& model, int keySpace) {
    if (map.size() != model.size()) {
        return false;
    }
    for (size_t i = 0; i < model.size(); ++i) {
        const auto it = map.begin() + std::ptrdiff_t(i);
        // find() must return this very position, not just a member with an equal value; that
        // exposes an index left out of step by an erase.
        if (it->first != model[i].first || it->second != model[i].second ||
            map.find(model[i].first) != it || map.at(model[i].first) != model[i].second) {
            return false;
        }
    }
    for (int k = 0; k < keySpace; ++k) {
        const std::string key = "k" + std::to_string(k);
        const bool inModel = std::find_if(model.begin(), model.end(), [&key](const auto& member) {
                                 return member.first == key;
                             }) != model.end();
        if (map.contains(key) != inModel || map.count(key) != (inModel ? 1u : 0u)) {
            return false;
        }
    }
    return true;
}

// item has to end in a one-byte separator and count has to be at least 1, since the last byte
// before tail is cut: "[", "0,", 3 and "]" give [0,0,0].
QByteArray repeated(const QByteArray& head, const QByteArray& item, qsizetype count,
                    const QByteArray& tail) {
    QByteArray text = head;
    text.reserve(head.size() + item.size() * count + tail.size());
    for (qsizetype i = 0; i < count; ++i) {
        text += item;
    }
    text.chop(1); // the last separator
    return text + tail;
}

// Keys run downwards, so sorting them would change the text: 3 gives {"k2":2,"k1":1,"k0":0}. count
// must be at least 1, or the opening brace is cut off.
QByteArray manyKeys(int count) {
    QByteArray text = "{";
    for (int i = count - 1; i >= 0; --i) {
        text += "\"k" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
    }
    text.chop(1);
    return text + '}';
}

// The reply to a request for daily totals: {meter: {"YYYYMMDD": total}}.
QByteArray dailyValues(int meters, int days) {
    QByteArray text = "{";
    for (int meter = 0; meter < meters; ++meter) {
        text += "\"meter-" + QByteArray::number(meter) + "\":{";
        const QDate first(2023, 1, 1);
        for (int day = 0; day < days; ++day) {
            // Totals vary by meter and day: meter 0 has 1000.1 on day 0 and 6729.2 on day 1. With
            // a single decimal digit they come back from a dump unchanged.
            text += '"' + first.addDays(day).toString(u"yyyyMMdd").toLatin1() +
                    "\":" + QByteArray::number(1000 + (meter * 7919 + day * 104729) % 9000) + '.' +
                    QByteArray::number(1 + day % 9) + ',';
        }
        text.chop(1);
        text += "},";
    }
    text.chop(1);
    return text + '}';
}

QByteArray texts(int count, qsizetype length) {
    return repeated("[", '"' + QByteArray(length, 'x') + "\",", count, "]");
}

} // namespace

class TestJson : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Random inserts, erases by key, by iterator and by range, copies and
    // moves against a plain list; small key spaces stay below the index,
    // large ones build it, drop it and build it again.
    void mapFollowsOrderedModel_data() {
        QTest::addColumn<int>("keySpace");
        QTest::newRow("scanned") << int(IntMap::scanLimit);
        // The map can pass the limit by at most four members, so it can cross it in both
        // directions as keys come and go.
        QTest::newRow("around the index limit") << int(IntMap::scanLimit) + 4;
        QTest::newRow("indexed") << 300;
    }
    void mapFollowsOrderedModel() {
        QFETCH(int, keySpace);
        // A fixed seed gives the same steps on each run, so a failure comes back at the same step.
        std::mt19937 random(20240611);
        IntMap map;
        Model model;
        for (int step = 0; step < 20000; ++step) {
            const std::string key = "k" + std::to_string(random() % unsigned(keySpace));
            // Looked up before the switch, as it tells what the map should answer; the cases use
            // it before they change the model, which can invalidate it.
            const auto inModel =
                std::find_if(model.begin(), model.end(),
                             [&key](const auto& member) { return member.first == key; });
            switch (random() % 8) {
            case 0:
            case 1:
            case 2: {
                const auto [it, inserted] = map.emplace(key, step);
                QCOMPARE(inserted, inModel == model.end());
                QCOMPARE(it->first, key);
                if (inserted) {
                    model.emplace_back(key, step);
                }
                break;
            }
            case 3:
                map[key] += 1;
                if (inModel == model.end()) {
                    model.emplace_back(key, 1);
                } else {
                    inModel->second += 1;
                }
                break;
            case 4:
                QCOMPARE(map.erase(key), inModel == model.end() ? 0u : 1u);
                if (inModel != model.end()) {
                    model.erase(inModel);
                }
                break;
            case 5:
                if (!model.empty()) {
                    const auto at = std::ptrdiff_t(random() % model.size());
                    const auto next = map.erase(map.cbegin() + at);
                    // The iterator stands where the erased member was, on its successor or on
                    // end(); begin() is asked again because the erase may invalidate older
                    // iterators.
                    QCOMPARE(next - map.begin(), at);
                    model.erase(model.begin() + at);
                }
                break;
            case 6:
                if (!model.empty()) {
                    const auto from = std::ptrdiff_t(random() % model.size());
                    // The division by 4 applies to the remainder: with 10 members and from = 2,
                    // random() % 9 gives 0 to 8, so 0 to 2 members go. Empty ranges occur and must
                    // change nothing.
                    const auto to =
                        from + std::ptrdiff_t(random() % (model.size() - size_t(from) + 1)) / 4;
                    const auto next = map.erase(map.cbegin() + from, map.cbegin() + to);
                    QCOMPARE(next - map.begin(), from);
                    model.erase(model.begin() + from, model.begin() + to);
                }
                break;
            default: {
                IntMap copy = map;
                QVERIFY(copy == map);
                // Emptying the original first shows that the copy owns its members and index and
                // does not point into the map it came from.
                map = IntMap();
                map = std::move(copy);
                break;
            }
            }
            // Comparing everything is slow, so only some steps do it; step 19999 is not among
            // them, hence the check after the loop.
            if (step % 97 == 0) {
                QVERIFY(matches(map, model, keySpace));
            }
        }
        QVERIFY(matches(map, model, keySpace));
        map.clear();
        QVERIFY(map.empty());
        QVERIFY(!map.contains("k0"));
    }

    void membersKeepTheirPlaceAndAddress() {
        IntMap map;
        map.emplace("first", 1);
        // The reference has to survive 5000 inserts, so members must not be relocated as the map
        // grows; writing 7 through it and reading that back by key shows it.
        int& first = map["first"];
        for (int i = 0; i < 5000; ++i) {
            map.emplace("k" + std::to_string(i), i);
        }
        // A second insert of a key neither moves nor changes its member.
        const auto [again, inserted] = map.emplace("first", 99);
        QVERIFY(!inserted);
        QCOMPARE(again, map.begin());
        first = 7;
        QCOMPARE(map.at("first"), 7);
        // The erase ends the life of the reference. Added again, the key goes to the end and k0
        // becomes first.
        map.erase("first");
        map.emplace("first", 8);
        QCOMPARE(std::prev(map.end())->first, std::string("first"));
        QCOMPARE(map.begin()->first, std::string("k0"));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, map.at("absent"));
    }

    void comparisonFollowsMemberOrder() {
        const IntMap ab{{"a", 1}, {"b", 2}};
        const IntMap ba{{"b", 2}, {"a", 1}};
        QVERIFY(ab == IntMap(ab.begin(), ab.end()));
        QVERIFY(ab != ba);
        QVERIFY(ab < ba);
        // A list with a repeated key keeps the first.
        const IntMap repeated{{"a", 1}, {"a", 2}};
        QCOMPARE(repeated.size(), 1u);
        QCOMPARE(repeated.at("a"), 1);
    }

    void jsonKeepsOrderThroughItsApi() {
        const QByteArray text = manyKeys(20000);
        std::optional<Json> parsed = JsonText::parse(text);
        QVERIFY(parsed);
        Json& object = *parsed;
        QCOMPARE(object.size(), 20000u);
        QCOMPARE(object.begin().key(), std::string("k19999"));
        QCOMPARE(QByteArray::fromStdString(JsonText::dump(object)), text);

        QVERIFY(object.contains(std::string_view("k0")));
        // A key held in a Json string is found too; a number is no key.
        QVERIFY(object.contains(Json("k1")) && !object.contains(Json(1)));
        QVERIFY(object.at("k123") == 123);
        QCOMPARE(object.erase("k19999"), 1u);
        // k19999 is already gone, so this takes k19998 and leaves k19997 in front; k19999 set
        // afterwards is a new member at the end.
        object.erase(object.begin());
        object["k19999"] = -1;
        QCOMPARE(object.begin().key(), std::string("k19997"));
        QCOMPARE((--object.end()).key(), std::string("k19999"));
        object.update(Json{{"k5", "five"}, {"new", true}});
        QVERIFY(object["k5"] == "five");
        QCOMPARE((--object.end()).key(), std::string("new"));

        const Json copy = object;
        QVERIFY(Json::parse(copy.dump()) == object);
        QVERIFY(Json::from_cbor(Json::to_cbor(copy)) == object);
        QVERIFY(copy.flatten().unflatten() == copy);
        Json changed = copy;
        changed.erase("k7");
        changed["k8"] = 0;
        QVERIFY(copy.patch(Json::diff(copy, changed)) == changed);

        const std::map<std::string, int> sorted{{"b", 2}, {"a", 1}};
        const Json fromSorted = sorted;
        QCOMPARE(fromSorted.dump(), std::string(R"({"a":1,"b":2})"));
        QCOMPARE((fromSorted.get<std::map<std::string, int>>()), sorted);
    }

    // The reference implementation's vectors: key 00..0f, message 00..(n-1).
    void sipHashMatchesReference_data() {
        // The lengths cover the ways a message fills 8-byte words: nothing, a part, exactly one,
        // and one with the longest remainder of seven bytes.
        QTest::addColumn<int>("length");
        QTest::addColumn<quint64>("expected");
        QTest::newRow("empty") << 0 << quint64(0x726fdb47dd0e0e31ull);
        QTest::newRow("one byte") << 1 << quint64(0x74f839c593dc67fdull);
        QTest::newRow("one word") << 8 << quint64(0x93f5f5799a932462ull);
        QTest::newRow("fifteen bytes") << 15 << quint64(0xa129ca6149be45e5ull);
    }
    void sipHashMatchesReference() {
        QFETCH(int, length);
        QFETCH(quint64, expected);
        std::string message;
        for (int i = 0; i < length; ++i) {
            message.push_back(char(i));
        }
        // The sixteen key bytes are read as two little-endian words: 00 to 07 make
        // 0x0706050403020100.
        const SipHash<2, 4> hash(0x0706050403020100ull, 0x0f0e0d0c0b0a0908ull);
        QCOMPARE(quint64(hash(message)), expected);
    }

    void parseKeepsToItsBudget_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("accepted");
        const int depth = JsonText::maxDepth;
        QTest::newRow("scalar") << QByteArray("5") << true;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("trailing text") << QByteArray("[1] x") << false;
        QTest::newRow("cut short") << QByteArray(R"({"a":[1,2)") << false;
        QTest::newRow("not UTF-8") << QByteArray("[\"\xff\"]") << false;
        QTest::newRow("deepest nesting") << QByteArray(depth, '[') + QByteArray(depth, ']') << true;
        QTest::newRow("one level deeper")
            << QByteArray(depth + 1, '[') + QByteArray(depth + 1, ']') << false;
        QTest::newRow("deep array") << QByteArray(100000, '[') + QByteArray(100000, ']') << false;
        // Zeros up to the budget, with the outer array.
        using Weight = BoundedJsonBuilder::Weight;
        // Rounded down, this is the largest count that fits. If the budget were 100, the array 10
        // and an item 20, 90 / 20 gives 4, using 90 in all; a fifth would need 110.
        const auto zeros =
            qsizetype((BoundedJsonBuilder::standardBudget - Weight::array) / Weight::item);
        QTest::newRow("every value allowed") << repeated("[", "0,", zeros, "]") << true;
        QTest::newRow("one value more") << repeated("[", "0,", zeros + 1, "]") << false;
        // 5592405 empty arrays make a text of exactly 16 MiB. Longer texts of 24 MiB pass below,
        // so it is the number of elements that gets this refused, not its length.
        QTest::newRow("element bomb")
            << repeated("[", "[],", (16 * 1024 * 1024 - 1) / 3, "]") << false;
        QTest::newRow("object bomb")
            << repeated("[", "{},", (16 * 1024 * 1024 - 1) / 3, "]") << false;
        // Few values, but texts weigh their length.
        QTest::newRow("texts within the budget") << texts(24, 1024 * 1024) << true;
        QTest::newRow("texts past the budget") << texts(31, 1024 * 1024) << false;
        QTest::newRow("array of many objects") << repeated("[", "{},", 200000, "]") << true;
        QTest::newRow("a year of daily values, 300 meters") << dailyValues(300, 365) << true;
        QTest::newRow("many keys") << manyKeys(200000) << true;
    }
    void parseKeepsToItsBudget() {
        QFETCH(QByteArray, text);
        QFETCH(bool, accepted);
        const std::optional<Json> value = JsonText::parse(text);
        QCOMPARE(value.has_value(), accepted);
        if (accepted) {
            // Accepted rows must be written the way the dump writes them, without spaces, or this
            // comparison fails.
            QCOMPARE(QByteArray::fromStdString(JsonText::dump(*value)), text);
        }
    }

    void repeatedKeyTakesLastValueInFirstPlace() {
        // The map's own initializer list keeps the first value of a repeated key; the parser keeps
        // the last, but in the place of the first.
        const std::optional<Json> value = JsonText::parse(QByteArray(R"({"a":1,"b":2,"a":3})"));
        QVERIFY(value);
        QCOMPARE(JsonText::dump(*value), std::string(R"({"a":3,"b":2})"));
    }
};

QTEST_GUILESS_MAIN(TestJson)
#include "tst_json.moc"
