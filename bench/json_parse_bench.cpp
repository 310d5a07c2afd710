// Parse time of large objects with the project's Json against nlohmann's
// sorted json and its insertion-ordered json (the type Json used to be), and
// the peak memory of hostile and of large legal texts and packets. Each peak
// is measured in a child process of its own (--peak CASE): the child makes
// its input, hands freed memory back to the system, and reads the peak
// resident size above that quiet figure (Linux: /proc/self/status, with the
// high-water mark reset through /proc/self/clear_refs).

#include "crypto/packet_codec.h"
#include "crypto/zip_inflate.h"
#include "state/bounded_json_builder.h"
#include "state/json.h"
#include "state/json_whitespace_filter.h"
#include "zip_deflate.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <istream>
#include <limits>
#include <optional>
#include <string>

namespace {

constexpr qsizetype mib = 1024 * 1024;
// ordered_json's inserts scan every earlier key: past this it takes hours.
constexpr int orderedJsonLimit = 100'000;

struct Timing {
    double seconds = 1e30; // the best run
    std::size_t size = 0;  // top-level members or items parsed
};

Timing timed(const std::function<std::size_t()>& work, int runs) {
    Timing timing;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        timing.size = work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        timing.seconds = std::min(timing.seconds, took.count());
    }
    return timing;
}

QByteArray distinctKeys(int count) {
    QByteArray text = "{";
    for (int i = 0; i < count; ++i) {
        text += "\"key" + QByteArray::number(i) + "\":" + QByteArray::number(i) + ',';
    }
    text.chop(1);
    return text + '}';
}

// "[" + item + "," + item + ... + "]" of about the given size.
QByteArray repeatedArray(const QByteArray& item, qsizetype size) {
    const QByteArray piece = item + ',';
    const qsizetype count = (size - 1) / piece.size();
    QByteArray text = '[' + piece.repeated(count);
    text.chop(1);
    return text + ']';
}

// The former parse: nlohmann's parser callback, used for the depth limit.
// The size parsed, or nothing when refused.
std::optional<std::size_t> parsedWithCallback(const QByteArray& text) {
    const nlohmann::ordered_json::parser_callback_t depth =
        [](int level, nlohmann::ordered_json::parse_event_t, nlohmann::ordered_json&) {
            return level <= JsonText::maxDepth;
        };
    const auto value = nlohmann::ordered_json::parse(text.cbegin(), text.cend(), depth, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value.size();
}

// A "zip" packet from the cloud connection with the given zlib stream as
// data, written straight as text: as a Json value the list would take the
// child sixteen bytes a byte before it is quiet.
QByteArray zipPacket(const QByteArray& stream) {
    QByteArray text = R"(["zip",null,["reply",[)";
    text.reserve(text.size() + stream.size() * 4 + 4);
    for (const char byte : stream) {
        text += QByteArray::number(static_cast<unsigned char>(byte)) + ',';
    }
    if (!stream.isEmpty()) {
        text.chop(1);
    }
    return text + "]]]";
}

QByteArray plainPacket(const QByteArray& data) {
    return R"([null,null,["reply",)" + data + "]]";
}

void printTime(const char* what, const char* type, const Timing& timing) {
    std::printf("%-24s %8zu  %-38s %8.3f s\n", what, timing.size, type, timing.seconds);
}

// JsonText::parse without its budget: the size parsed.
std::size_t parsedWithoutBudget(const QByteArray& text) {
    JsonWhitespaceFilter filter(text.cbegin(), text.cend());
    std::istream input(&filter);
    BoundedJsonBuilder builder(JsonText::maxDepth, std::numeric_limits<std::size_t>::max());
    return Json::sax_parse(input, &builder) ? builder.take().size() : 0;
}

void timeObjects() {
    for (const int keys : {10'000, 100'000, 1'000'000}) {
        const QByteArray text = distinctKeys(keys);
        const int runs = keys < 1'000'000 ? 3 : 1;
        if (JsonText::parse(text)) {
            printTime("object, distinct keys", "Json (JsonText::parse)",
                      timed([&text] { return JsonText::parse(text)->size(); }, runs));
        } else {
            printTime("object, distinct keys", "Json, budget lifted",
                      timed([&text] { return parsedWithoutBudget(text); }, runs));
        }
        printTime(
            "object, distinct keys", "nlohmann::json (sorted)",
            timed([&text] { return nlohmann::json::parse(text.cbegin(), text.cend()).size(); },
                  runs));
        if (keys > orderedJsonLimit) {
            std::printf("%-24s %8d  %-38s %s\n", "object, distinct keys", keys,
                        "nlohmann::ordered_json (before)", "skipped (quadratic)");
            continue;
        }
        printTime("object, distinct keys", "nlohmann::ordered_json (before)",
                  timed(
                      [&text] {
                          return nlohmann::ordered_json::parse(text.cbegin(), text.cend()).size();
                      },
                      1));
    }
    const QByteArray objects = repeatedArray("{}", 300'000);
    printTime("array of empty objects", "Json (JsonText::parse)",
              timed([&objects] { return JsonText::parse(objects)->size(); }, 3));
    printTime("array of empty objects", "ordered_json, parser callback (before)",
              timed([&objects] { return parsedWithCallback(objects).value_or(0); }, 1));
}

// The link takes no larger message.
constexpr qsizetype wireBound = 16 * mib;

QByteArray manyKeys(int count) {
    Json keys = Json::object();
    for (int i = 0; i < count; ++i) {
        keys["k" + std::to_string(i)] = i;
    }
    return QByteArray::fromStdString(JsonText::dump(keys));
}

// The simulator's point list: {id: {type, name, icon, usage, unit, comm_stat}}.
QByteArray pointList(int count) {
    QByteArray text = "{";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += R"("meter-)" + n + R"(":{"type":"Value","name":"Meter )" + n +
                R"(","icon":"Meter.png","usage":"emeter","unit":"kWh","comm_stat":true},)";
    }
    text.chop(1);
    return text + '}';
}

// The reply to a request for daily totals: {meter: {"YYYYMMDD": total}}.
QByteArray dailyValues(int meters, int days) {
    QRandomGenerator random(11);
    const QDate first(2023, 1, 1);
    QByteArray text = "{";
    for (int meter = 0; meter < meters; ++meter) {
        text += R"("meter-)" + QByteArray::number(meter) + R"(":{)";
        for (int day = 0; day < days; ++day) {
            text += '"' + first.addDays(day).toString(u"yyyyMMdd").toLatin1() +
                    "\":" + QByteArray::number(random.bounded(100000) / 100.0) + ',';
        }
        text.chop(1);
        text += "},";
    }
    text.chop(1);
    return text + '}';
}

// Readings as a controller prints doubles, with all their digits: about as
// dense as ordinary JSON gets, so that a packet full of them on the wire
// inflates within the bound.
QByteArray readings(int count) {
    QRandomGenerator random(13);
    QByteArray text = "{";
    for (int meter = 0; count > 0; ++meter) {
        text += R"("meter-)" + QByteArray::number(meter) + R"(":[)";
        for (int i = 0; i < 8760 && count > 0; ++i, --count) {
            text += QByteArray::number(random.generateDouble() * 1000, 'g', 17) + ',';
        }
        text.chop(1);
        text += "],";
    }
    text.chop(1);
    return text + '}';
}

// A picture as the controller sends one: a data URL of hardly compressible bytes.
QByteArray picture(int bytes) {
    QByteArray noise(bytes, Qt::Uninitialized);
    QRandomGenerator random(17);
    for (char& byte : noise) {
        byte = char(random.bounded(256));
    }
    return R"({"name":"demo_Logo.png","result":"OK","data":"data:image/png;base64,)" +
           noise.toBase64() + R"("})";
}

// The largest zip packet of data made by make(count) that the link takes.
QByteArray fullZipPacket(const std::function<QByteArray(int)>& make) {
    constexpr int sample = 100'000;
    const qsizetype sampleSize = zipPacket(ZipDeflate::deflate(make(sample))).size();
    int count = int(double(sample) * double(wireBound) / double(sampleSize));
    for (;;) {
        QByteArray packet = zipPacket(ZipDeflate::deflate(make(count)));
        if (packet.size() <= wireBound) {
            return packet;
        }
        count = int(count * 0.99);
    }
}

struct PeakCase {
    const char* name;
    const char* what;
};

const PeakCase peakCases[] = {
    {"text", "element bomb, 16 MiB text"},
    {"before", "element bomb, before (ordered_json)"},
    {"packet", "element bomb, zip packet"},
    {"numbers", "number bomb (16 MiB of 0,), zip packet"},
    {"many-keys", "key bomb (16 MiB of keys), zip packet"},
    {"texts", "text bomb (16 MiB of \"abcde\",), zip"},
    {"zip-bomb", "zip bomb (64 MiB of spaces), zip packet"},
    {"points", "10,000 points, plain packet"},
    {"keys", "200,000 keys, zip packet"},
    {"daily", "365 daily values x 300 meters, zip"},
    {"readings", "readings, 16 MiB zip packet"},
    {"picture", "picture, 16 MiB zip packet"},
};

QByteArray peakInput(const QString& name) {
    const QByteArray bomb = name == QLatin1String("text") || name == QLatin1String("before") ||
                                    name == QLatin1String("packet")
                                ? repeatedArray("[]", 16 * mib)
                                : QByteArray();
    if (name == QLatin1String("packet")) {
        return zipPacket(ZipDeflate::deflate(bomb));
    }
    if (name == QLatin1String("numbers")) {
        return zipPacket(ZipDeflate::deflate(repeatedArray("0", 16 * mib)));
    }
    if (name == QLatin1String("many-keys")) {
        return zipPacket(ZipDeflate::deflate(manyKeys(1'000'000)));
    }
    if (name == QLatin1String("texts")) {
        return zipPacket(ZipDeflate::deflate(repeatedArray(R"("abcde")", 16 * mib)));
    }
    if (name == QLatin1String("zip-bomb")) {
        return zipPacket(ZipDeflate::bomb(64 * mib));
    }
    if (name == QLatin1String("points")) {
        return plainPacket(pointList(10'000));
    }
    if (name == QLatin1String("keys")) {
        return zipPacket(ZipDeflate::deflate(manyKeys(200'000)));
    }
    if (name == QLatin1String("daily")) {
        return zipPacket(ZipDeflate::deflate(dailyValues(300, 365)));
    }
    if (name == QLatin1String("readings")) {
        return fullZipPacket(readings);
    }
    if (name == QLatin1String("picture")) {
        return fullZipPacket(picture);
    }
    return bomb;
}

// A field of /proc/self/status in KiB; -1 where there is none.
long statusKib(const char* field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix)) {
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// The resident size now, in KiB, after freed memory went back to the
// system; the peak starts again from it.
long quietKib() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (!clearRefs.open(QIODevice::WriteOnly) || clearRefs.write("5") != 1) {
        return -1;
    }
    return statusKib("VmRSS");
}

// Child process: makes the case's input, then parses or decodes it and
// frees the value; prints the outcome, the input's size, the quiet figure and
// the peak above it while parsing and once the value is freed (freeing an
// array or object moves its items into a list of nlohmann's own).
int measurePeak(const QString& name) {
    const QByteArray input = peakInput(name);
    const long quiet = quietKib();
    std::optional<Json> value;
    bool accepted = false;
    if (name == QLatin1String("text")) {
        value = JsonText::parse(input);
    } else if (name == QLatin1String("before")) {
        accepted = parsedWithCallback(input).has_value();
    } else {
        value = PacketCodec::decodeIncoming(input, nullptr);
    }
    accepted = accepted || value.has_value();
    const long parsing = statusKib("VmHWM");
    value.reset();
    const long freed = statusKib("VmHWM");
    const auto above = [quiet](long peak) {
        return quiet < 0 || peak < 0 ? -1.0 : double(peak - quiet) / 1024;
    };
    std::printf("%s %.1f %.1f %.1f %.1f\n", accepted ? "accepted" : "refused",
                double(input.size()) / mib, double(quiet) / 1024, above(parsing), above(freed));
    return 0;
}

void peaks(const QString& program) {
    std::printf("%-40s %9s  %-8s  %9s  %s\n", "", "input MiB", "outcome", "quiet MiB",
                "peak above quiet MiB: parsing, freed");
    for (const PeakCase& item : peakCases) {
        QProcess child;
        child.start(program, {QStringLiteral("--peak"), QLatin1String(item.name)});
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 5) {
            std::printf("%-40s no answer from the child process\n", item.what);
            continue;
        }
        std::printf("%-40s %9s  %-8s  %9s  %7s %7s\n", item.what, fields[1].constData(),
                    fields[0].constData(), fields[2].constData(), fields[3].constData(),
                    fields[4].constData());
    }
}

// Kinds of value by the hundred thousand, parsed with the budget lifted:
// their peak per value is what BoundedJsonBuilder::Weight charges.
struct WeightCase {
    const char* name;
    const char* what;
    int count;
    std::size_t weight;
};

using Weight = BoundedJsonBuilder::Weight;

const WeightCase weightCases[] = {
    {"number", "number in an array", 900'000, Weight::item},
    {"array", "empty array in an array", 400'000, Weight::item + Weight::array},
    {"object", "empty object in an array", 280'000, Weight::item + Weight::object},
    {"member", "member with a number (200,000 keys)", 200'000, Weight::member},
    {"text", "5-byte text in an array", 350'000, Weight::item + Weight::string},
    {"long-text", "100-byte text in an array", 150'000,
     Weight::item + Weight::string + 100 + Weight::textBlock},
};

QByteArray weightInput(const QString& name, int count) {
    if (name == QLatin1String("member")) {
        return manyKeys(count);
    }
    const QByteArray item = name == QLatin1String("array")       ? QByteArray("[]")
                            : name == QLatin1String("object")    ? QByteArray("{}")
                            : name == QLatin1String("text")      ? QByteArray(R"("abcde")")
                            : name == QLatin1String("long-text") ? '"' + QByteArray(100, 'x') + '"'
                                                                 : QByteArray("0");
    QByteArray text = '[' + QByteArray(item + ',').repeated(count);
    text.chop(1);
    return text + ']';
}

// Child process: the peak per value of one kind, in bytes.
int measureWeight(const QString& name, int count) {
    const QByteArray input = weightInput(name, count);
    const long quiet = quietKib();
    const std::size_t parsed = parsedWithoutBudget(input);
    const long peak = statusKib("VmHWM");
    std::printf("%zu %.1f\n", parsed,
                quiet < 0 || peak < 0 ? -1.0 : (peak - quiet) * 1024.0 / count);
    return 0;
}

void weights(const QString& program) {
    std::printf("%-40s %9s  %14s  %s\n", "", "values", "peak B/value", "weight B/value");
    for (const WeightCase& item : weightCases) {
        QProcess child;
        child.start(program, {QStringLiteral("--weight"), QLatin1String(item.name),
                              QString::number(item.count)});
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 2 || fields[0].toLongLong() != item.count) {
            std::printf("%-40s no answer from the child process\n", item.what);
            continue;
        }
        std::printf("%-40s %9d  %14s  %zu\n", item.what, item.count, fields[1].constData(),
                    item.weight);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--peak")) {
        return measurePeak(arguments.at(2));
    }
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--weight")) {
        return measureWeight(arguments.at(2), arguments.at(3).toInt());
    }
    std::printf("Peak memory: budget %zu MiB, depth %d; target: twice the inflate bound, %lld "
                "MiB above quiet\n",
                BoundedJsonBuilder::standardBudget / std::size_t(mib), JsonText::maxDepth,
                2 * ZipInflate::maxOutput / mib);
    peaks(QCoreApplication::applicationFilePath());
    std::printf("\nWeight of a value: peak above quiet per value, budget lifted\n");
    weights(QCoreApplication::applicationFilePath());
    std::printf("\nParse time (best of 3 below 1M keys; ordered_json once)\n");
    timeObjects();
    return 0;
}
