// One change as the store's intent log keeps it. On disk a record is its length, a checksum and the
// change, so that a record cut short (the game stopped in the middle of writing it, or a power cut
// left it half on disk) is told from a whole one and never applied in part.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/SettingValue.h"

namespace eng {

struct IntentRecord {
    enum class Op : uint8_t { Set = 0, Delete = 1, DeleteAll = 2 };

    /// Counts the changes of a log; the records of both files of a log follow it without a gap.
    uint64_t sequence = 0;
    Op op = Op::Set;
    std::string key;     ///< empty for DeleteAll
    SettingValue value;  ///< Set only

    /// Appends the bytes of one record to `out`; `value` is read for Set only.
    static void Encode(uint64_t sequence, Op op, std::string_view key, const SettingValue* value,
                       std::string& out);
    /// Reads whole records from the start of `bytes` into `out`, stopping at the end or at the
    /// first record that does not check. Returns how many bytes the records read take; with
    /// `ends`, also where each record read ends.
    static size_t DecodeAll(std::string_view bytes, std::vector<IntentRecord>& out,
                            std::vector<size_t>* ends = nullptr);
};

}  // namespace eng
