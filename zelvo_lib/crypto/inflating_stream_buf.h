#pragma once

#include <QByteArray>

#include <memory>
#include <streambuf>

// A zlib stream read as the bytes it inflates to, a piece at a time as the
// reader takes them, so that its inflated text need never be held whole.
// Reading ends early when the stream is malformed, truncated, needs a preset
// dictionary, has bytes after its end, or inflates past the bound; only
// finished() tells that from a good end.
class InflatingStreamBuf : public std::streambuf {
public:
    InflatingStreamBuf(const QByteArray& zlibStream, qint64 bound);
    ~InflatingStreamBuf() override;
    InflatingStreamBuf(const InflatingStreamBuf&) = delete;
    InflatingStreamBuf& operator=(const InflatingStreamBuf&) = delete;

    // The whole stream was inflated within the bound, with nothing after it.
    bool finished() const;

protected:
    int_type underflow() override;

private:
    struct Inflater;

    enum class State { Running, Finished, Failed };

    // Inflates the next piece into the buffer; false at the end or on failure.
    bool inflateMore();

    QByteArray input_;
    qint64 bound_;
    qint64 produced_ = 0;
    qsizetype fed_ = 0;
    State state_ = State::Running;
    std::unique_ptr<Inflater> inflater_;
};
