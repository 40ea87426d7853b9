// Feeds arbitrary bytes to box-file replay into a real keystore, with the built-in adapters
// registered. The first byte picks the shape of the rest:
//   even: the bytes are the box file as they are (exercises damage detection);
//   odd:  the bytes are frame bodies, each preceded by a length byte, sealed here with a correct
//         length and checksum (exercises the key and value decoders behind the checksum).
// The decoder's own errors are expected; anything else, a crash, a leak or a hang is a finding.
// Every frame that loads must also re-encode stably: encode(decode(encode(f))) == encode(f).
// (A frame holding a record list cannot be encoded here: that needs the list's box open.)

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "adapters/builtin_adapters.h"
#include "binary/binary_reader_impl.h"
#include "binary/binary_writer_impl.h"
#include "binary/frame_helper.h"
#include "box/change_notifier.h"
#include "box/keystore.h"
#include "crypto/crc32.h"
#include "zorv/zorv_error.h"

namespace {

using zorv::Frame;

const zorv::TypeRegistryImpl& registry() {
    static const zorv::TypeRegistryImpl instance = [] {
        zorv::TypeRegistryImpl r;
        zorv::registerBuiltinAdapters(r);
        return r;
    }();
    return instance;
}

void appendUint32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

std::vector<std::uint8_t> sealFrames(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> file;
    std::size_t at = 0;
    while (at < size) {
        const std::size_t bodySize = std::min<std::size_t>(data[at], size - at - 1);
        ++at;
        const std::size_t start = file.size();
        appendUint32(file, static_cast<std::uint32_t>(bodySize + 8));
        file.insert(file.end(), data + at, data + at + bodySize);
        appendUint32(file, zorv::Crc32::compute(file, start, file.size() - start));
        at += bodySize;
    }
    return file;
}

std::vector<std::uint8_t> encode(const Frame& frame) {
    zorv::BinaryWriterImpl writer(registry());
    writer.writeFrame(frame);
    return writer.takeBytes();
}

void checkStableReencoding(const Frame& frame) {
    std::vector<std::uint8_t> first;
    try {
        first = encode(frame);
    } catch (const zorv::ZorvError&) {
        return;
    }
    zorv::BinaryReaderImpl reader(first, registry());
    const std::optional<Frame> again = reader.readFrame(0);
    if (!again || !reader.atEnd() || encode(*again) != first) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<std::uint8_t> file =
        (data[0] & 1) ? sealFrames(data + 1, size - 1)
                      : std::vector<std::uint8_t>(data + 1, data + size);

    zorv::RunLoop loop;
    zorv::ChangeNotifier notifier(loop);
    zorv::Keystore keystore({}, notifier);
    try {
        zorv::FrameHelper::framesFromBytes(file, keystore, registry());
    } catch (const zorv::ZorvError&) {
    } catch (const zorv::RangeError&) {
    } catch (const zorv::FormatError&) {
    } catch (const zorv::TypeError&) {
    }
    for (const Frame& frame : keystore.frames()) checkStableReencoding(frame);
    return 0;
}
