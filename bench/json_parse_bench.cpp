// Parse time of large objects with the project's Json against nlohmann's
// sorted json and its insertion-ordered json (the type Json used to be), and
// the peak memory of hostile texts and packets parsed within the budget.
// Each peak is measured in a child process of its own (--peak CASE), started
// before the timings while this process is still small: a child's ru_maxrss
// starts from its parent's size when it is started.

#include "crypto/packet_codec.h"
#include "state/json.h"
#include "zip_deflate.h"

#include <QCoreApplication>
#include <QProcess>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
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

// A "zip" packet from the cloud connection with the given zlib stream as data.
QByteArray zipPacket(const QByteArray& stream) {
    Json bytes = Json::array();
    for (const char byte : stream) {
        bytes.push_back(static_cast<unsigned char>(byte));
    }
    const Json packet = Json::array({"zip", nullptr, Json::array({"reply", std::move(bytes)})});
    return QByteArray::fromStdString(JsonText::dump(packet));
}

void printTime(const char* what, const char* type, const Timing& timing) {
    std::printf("%-24s %8zu  %-38s %8.3f s\n", what, timing.size, type, timing.seconds);
}

void timeObjects() {
    for (const int keys : {10'000, 100'000, 1'000'000}) {
        const QByteArray text = distinctKeys(keys);
        const int runs = keys < 1'000'000 ? 3 : 1;
        printTime("object, distinct keys", "Json (JsonText::parse)",
                  timed([&text] { return JsonText::parse(text)->size(); }, runs));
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

long peakKib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

struct PeakCase {
    const char* name;
    const char* what;
};

const PeakCase peakCases[] = {
    {"text", "element bomb, 16 MiB text"},
    {"before", "element bomb, before (ordered_json)"},
    {"packet", "element bomb, zip packet"},
    {"zip-bomb", "zip bomb (64 MiB of spaces) packet"},
};

QByteArray peakInput(const QString& name) {
    if (name == QLatin1String("zip-bomb")) {
        return zipPacket(ZipDeflate::bomb(64 * mib));
    }
    const QByteArray bomb = repeatedArray("[]", 16 * mib);
    return name == QLatin1String("packet") ? zipPacket(ZipDeflate::deflate(bomb)) : bomb;
}

// Child process: makes the case's input, then parses or decodes it; prints
// the outcome, the input's size and the peak memory before and after.
int measurePeak(const QString& name) {
    const QByteArray input = peakInput(name);
    const long before = peakKib();
    bool accepted = false;
    if (name == QLatin1String("text")) {
        accepted = JsonText::parse(input).has_value();
    } else if (name == QLatin1String("before")) {
        accepted = parsedWithCallback(input).has_value();
    } else {
        accepted = PacketCodec::decodeIncoming(input, nullptr).has_value();
    }
    std::printf("%s %.1f %ld %ld\n", accepted ? "accepted" : "refused", double(input.size()) / mib,
                before / 1024, peakKib() / 1024);
    return 0;
}

void peaks(const QString& program) {
    for (const PeakCase& item : peakCases) {
        QProcess child;
        child.start(program, {QStringLiteral("--peak"), QLatin1String(item.name)});
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 4) {
            std::printf("%-38s no answer from the child process\n", item.what);
            continue;
        }
        std::printf("%-38s input %5s MiB  %-8s peak RSS %4s MiB (%s MiB before parsing)\n",
                    item.what, fields[1].constData(), fields[0].constData(), fields[3].constData(),
                    fields[2].constData());
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 3 && arguments.at(1) == QLatin1String("--peak")) {
        return measurePeak(arguments.at(2));
    }
    std::printf("Peak memory, budget %zu values, depth %d\n", JsonText::maxValues,
                JsonText::maxDepth);
    peaks(QCoreApplication::applicationFilePath());
    std::printf("\nParse time (best of 3 below 1M keys; ordered_json once)\n");
    timeObjects();
    return 0;
}
