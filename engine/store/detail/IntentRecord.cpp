// Little-endian fields whatever the machine: the header is the payload's length and a CRC-32 of
// that length and the payload; the payload is the sequence number, the operation, and for a key
// its length and bytes, then for a value its kind and bytes.
#include "engine/store/detail/IntentRecord.h"

#include <array>
#include <cstring>

namespace eng {
namespace {

// Turns changes into self-checking byte records and back. Encoding appends the payload after a
// placeholder header, then fills in the length and checksum once the payload's size is known.
// Decoding walks the records from the front, checks the length and checksum of each, and only then
// parses its payload through a bounds-checked reader. The two directions must agree on field order
// and widths, since nothing in a record names its fields.
constexpr size_t kHeaderBytes = 8;
// Far beyond any setting; a length above it is damage, not a record to allocate for.
constexpr uint32_t kMaxPayload = 1u << 28;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// Undoes the final inversion of the previous call on entry, so calls chain: feeding the length and
// then the payload gives the same result as one pass over both joined. A new checksum starts from
// 0.
uint32_t Crc32(uint32_t crc, std::string_view bytes) {
    crc = ~crc;
    for (const char b : bytes)
        crc = kCrcTable[(crc ^ static_cast<uint8_t>(b)) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::string& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void Put64(std::string& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFFu));
}

void PutBytes(std::string& out, std::string_view bytes) {
    Put32(out, static_cast<uint32_t>(bytes.size()));
    out.append(bytes);
}

// Reads fields from a payload; any read past its end marks it bad.
struct Reader {
    std::string_view bytes;
    size_t at = 0;
    bool bad = false;

    // A failed read returns 0 and leaves `at` where it was, so `at` never passes the end and the
    // subtraction cannot wrap. `bad` stays set, which lets callers make several reads and test it
    // once. The bytes 2C 01 00 00 read with width 4 give 0x2C + (0x01 << 8) = 300.
    uint64_t Get(int width) {
        if (bytes.size() - at < static_cast<size_t>(width)) {
            bad = true;
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < width; ++i)
            v |= static_cast<uint64_t>(static_cast<uint8_t>(bytes[at + static_cast<size_t>(i)]))
                 << (8 * i);
        at += static_cast<size_t>(width);
        return v;
    }
    std::string GetBytes() {
        const uint64_t n = Get(4);
        // The length is checked against what remains before any string is built from it.
        if (bad || bytes.size() - at < n) {
            bad = true;
            return {};
        }
        std::string s(bytes.substr(at, n));
        at += n;
        return s;
    }
};

bool DecodePayload(std::string_view payload, IntentRecord& r) {
    Reader in{payload};
    r.sequence = in.Get(8);
    const uint64_t op = in.Get(1);
    if (in.bad || op > 2) return false;
    r.op = static_cast<IntentRecord::Op>(op);
    if (r.op != IntentRecord::Op::DeleteAll) r.key = in.GetBytes();
    if (r.op == IntentRecord::Op::Set) {
        const uint64_t kind = in.Get(1);
        if (kind == 0) {
            r.value = static_cast<int32_t>(static_cast<uint32_t>(in.Get(4)));
        } else if (kind == 1) {
            const auto bits = static_cast<uint32_t>(in.Get(4));
            float f = 0.0f;
            std::memcpy(&f, &bits, sizeof f);
            r.value = f;
        } else if (kind == 2) {
            r.value = in.GetBytes();
        } else {
            return false;
        }
    }
    // Leftover bytes are refused too: a payload must be used up exactly.
    return !in.bad && in.at == payload.size();
}

}  // namespace

// For Set, `value` must not be null. Deleting the key "ab" takes 23 bytes: 8 of header, 8 of
// sequence, 1 of operation, 4 of key length and 2 of key.
void IntentRecord::Encode(uint64_t sequence, Op op, std::string_view key, const SettingValue* value,
                          std::string& out) {
    const size_t start = out.size();
    out.append(kHeaderBytes, '\0');
    Put64(out, sequence);
    out.push_back(static_cast<char>(op));
    if (op != Op::DeleteAll) PutBytes(out, key);
    if (op == Op::Set) {
        // The kind on disk is the variant's index, so reordering the alternatives of SettingValue
        // would make existing logs decode wrongly.
        out.push_back(static_cast<char>(value->index()));
        if (const auto* i = std::get_if<int32_t>(value)) {
            Put32(out, static_cast<uint32_t>(*i));
        } else if (const auto* f = std::get_if<float>(value)) {
            uint32_t bits = 0;
            std::memcpy(&bits, f, sizeof bits);
            Put32(out, bits);
        } else {
            PutBytes(out, std::get<std::string>(*value));
        }
    }
    const auto length = static_cast<uint32_t>(out.size() - start - kHeaderBytes);
    std::string lengthBytes;
    Put32(lengthBytes, length);
    const uint32_t crc =
        Crc32(Crc32(0, lengthBytes), std::string_view(out).substr(start + kHeaderBytes));
    std::string header = lengthBytes;
    Put32(header, crc);
    out.replace(start, kHeaderBytes, header);
}

size_t IntentRecord::DecodeAll(std::string_view bytes, std::vector<IntentRecord>& out,
                               std::vector<size_t>* ends) {
    size_t at = 0;
    while (bytes.size() - at >= kHeaderBytes) {
        Reader header{bytes.substr(at, kHeaderBytes)};
        const auto length = static_cast<uint32_t>(header.Get(4));
        const auto crc = static_cast<uint32_t>(header.Get(4));
        // Comparing against the bytes left, rather than adding `length` to `at`, keeps a damaged
        // length from overflowing, and `substr` below then gets the full payload.
        if (length > kMaxPayload || bytes.size() - at - kHeaderBytes < length) break;
        const std::string_view payload = bytes.substr(at + kHeaderBytes, length);
        if (Crc32(Crc32(0, bytes.substr(at, 4)), payload) != crc) break;
        IntentRecord r;
        if (!DecodePayload(payload, r)) break;
        out.push_back(std::move(r));
        at += kHeaderBytes + length;
        if (ends != nullptr) ends->push_back(at);
    }
    return at;
}

}  // namespace eng
