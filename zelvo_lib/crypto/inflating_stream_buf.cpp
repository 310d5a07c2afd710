/*
 * Feeds a compressed array through zlib into one 64 KiB buffer, which is also the get area the
 * reader sees. When that is used up, underflow calls inflateMore, which overwrites it with the
 * next piece. The state leaves Running once, for Finished or Failed, and no further piece follows.
 * It can be Finished while the last piece is still unread, so ask finished() after reading to the
 * end.
 */
#include "crypto/inflating_stream_buf.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <limits>

struct InflatingStreamBuf::Inflater {
    Inflater() { ready = inflateInit(&stream) == Z_OK; }
    ~Inflater() {
        if (ready) {
            inflateEnd(&stream);
        }
    }
    // zlib's internal state points back at its z_stream, so the object must stay where it was
    // initialised.
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;

    z_stream stream{};
    bool ready = false;
    std::array<char, 64 * 1024> output{};
};

InflatingStreamBuf::InflatingStreamBuf(const QByteArray& zlibStream, qint64 bound)
    : input_(zlibStream), bound_(bound), inflater_(std::make_unique<Inflater>()) {
    if (!inflater_->ready) {
        state_ = State::Failed;
    }
}

InflatingStreamBuf::~InflatingStreamBuf() = default;

bool InflatingStreamBuf::finished() const {
    return state_ == State::Finished;
}

InflatingStreamBuf::int_type InflatingStreamBuf::underflow() {
    if (gptr() == egptr() && !inflateMore()) {
        return traits_type::eof();
    }
    return traits_type::to_int_type(*gptr());
}

bool InflatingStreamBuf::inflateMore() {
    z_stream& stream = inflater_->stream;
    auto* output = reinterpret_cast<Bytef*>(inflater_->output.data());
    // zlib counts input in 32-bit units; feed larger inputs piecewise.
    constexpr qsizetype maxChunkIn = std::numeric_limits<uInt>::max();
    while (state_ == State::Running) {
        if (stream.avail_in == 0 && fed_ < input_.size()) {
            const qsizetype piece = std::min(maxChunkIn, input_.size() - fed_);
            stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input_.constData() + fed_));
            stream.avail_in = static_cast<uInt>(piece);
            fed_ += piece;
        }
        stream.next_out = output;
        stream.avail_out = static_cast<uInt>(inflater_->output.size());
        const int status = ::inflate(&stream, Z_NO_FLUSH);
        const auto produced = static_cast<qsizetype>(inflater_->output.size() - stream.avail_out);
        produced_ += produced;
        // Checked before the piece is shown, so the one that crosses the bound is not handed out.
        // Output of exactly bound_ bytes passes.
        if (produced_ > bound_) {
            state_ = State::Failed;
        } else if (status == Z_STREAM_END) {
            // Anything after the end of the stream is not ours to ignore.
            state_ =
                stream.avail_in == 0 && fed_ == input_.size() ? State::Finished : State::Failed;
        } else if (status == Z_BUF_ERROR && stream.avail_in == 0 && fed_ < input_.size()) {
            // Just "give me more": there is input left to feed.
        } else if (status != Z_OK) {
            // Truncated input, Z_NEED_DICT, Z_DATA_ERROR, Z_MEM_ERROR.
            state_ = State::Failed;
        }
        // A step may produce no bytes, and then the loop goes on instead of showing an empty get
        // area. The last piece is still handed out when the state is already Finished; the next
        // call then returns false.
        if (state_ != State::Failed && produced > 0) {
            char* begin = inflater_->output.data();
            setg(begin, begin, begin + produced);
            return true;
        }
    }
    return false;
}
