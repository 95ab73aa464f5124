#include "sky/tzif.h"

namespace ulm {

namespace {

constexpr size_t kHeaderSize = 44;

// The counts of a header (RFC 8536, 3.1), in the order of the file.
struct TzifCounts {
  uint64_t utc_flags = 0, standard_flags = 0, leaps = 0, times = 0, types = 0, letters = 0;
};

// Reads the bytes in order, never past their end.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  bool has(uint64_t n) const { return n <= bytes_.size() - at_; }
  uint64_t unsigned_of(size_t n) {
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i) value = value << 8 | static_cast<unsigned char>(bytes_[at_++]);
    return value;
  }
  // A two's complement number of n bytes, big-endian.
  int64_t signed_of(size_t n) {
    const uint64_t value = unsigned_of(n);
    const uint64_t sign = uint64_t{1} << (8 * n - 1);
    return static_cast<int64_t>((value ^ sign) - sign);
  }
  std::string_view take(uint64_t n) {
    const std::string_view part = bytes_.substr(at_, n);
    at_ += n;
    return part;
  }
  void skip(uint64_t n) { at_ += n; }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// The header at the reader's place: the magic "TZif", the version byte (0
// for version 1, else '2' onwards), fifteen unused bytes, six counts.
std::optional<TzifCounts> read_header(Reader& in, char& version) {
  if (!in.has(kHeaderSize) || in.take(4) != "TZif") return std::nullopt;
  version = in.take(1)[0];
  in.skip(15);
  TzifCounts c;
  for (uint64_t* count :
       {&c.utc_flags, &c.standard_flags, &c.leaps, &c.times, &c.types, &c.letters}) {
    *count = in.unsigned_of(4);
  }
  // RFC 8536, 3.1: at least one type and one letter; flags for every type
  // or none.
  if (c.types == 0 || c.letters == 0 || (c.utc_flags != 0 && c.utc_flags != c.types) ||
      (c.standard_flags != 0 && c.standard_flags != c.types)) {
    return std::nullopt;
  }
  return c;
}

// The bytes of a data block whose times have `time_size` bytes.
uint64_t block_size(const TzifCounts& c, uint64_t time_size) {
  return c.times * (time_size + 1) + c.types * 6 + c.letters + c.leaps * (time_size + 4) +
         c.standard_flags + c.utc_flags;
}

std::optional<TzifZone> read_block(Reader& in, const TzifCounts& c, size_t time_size) {
  if (!in.has(block_size(c, time_size))) return std::nullopt;
  std::vector<int64_t> times(c.times);
  for (int64_t& t : times) t = in.signed_of(time_size);
  for (size_t i = 1; i < times.size(); ++i) {
    if (times[i] <= times[i - 1]) return std::nullopt;
  }
  std::vector<uint8_t> type_of(c.times);
  for (uint8_t& index : type_of) {
    index = static_cast<uint8_t>(in.unsigned_of(1));
    if (index >= c.types) return std::nullopt;
  }
  struct Record {
    int32_t offset_s;
    bool summer;
    uint64_t letter;
  };
  std::vector<Record> records(c.types);
  for (Record& r : records) {
    r.offset_s = static_cast<int32_t>(in.signed_of(4));
    const uint64_t summer = in.unsigned_of(1);
    r.letter = in.unsigned_of(1);
    // RFC 8536, 3.2: the offset is never -2^31; the flag is 0 or 1.
    if (r.offset_s == INT32_MIN || summer > 1 || r.letter >= c.letters) return std::nullopt;
    r.summer = summer == 1;
  }
  const std::string_view letters = in.take(c.letters);
  std::vector<TzifType> types;
  for (const Record& r : records) {
    const size_t end = letters.find('\0', r.letter);
    if (end == std::string_view::npos) return std::nullopt;
    types.push_back({r.offset_s, r.summer, std::string(letters.substr(r.letter, end - r.letter))});
  }
  TzifZone zone{types[0], std::move(times), {}};
  for (const uint8_t index : type_of) zone.types.push_back(types[index]);
  return zone;
}

}  // namespace

std::optional<TzifZone> parse_tzif(std::string_view bytes) {
  Reader in(bytes);
  char version = 0;
  const std::optional<TzifCounts> first = read_header(in, version);
  if (!first) return std::nullopt;
  if (version == 0) return read_block(in, *first, 4);
  if (version < '2' || !in.has(block_size(*first, 4))) return std::nullopt;
  in.skip(block_size(*first, 4));
  char second_version = 0;
  const std::optional<TzifCounts> second = read_header(in, second_version);
  if (!second || second_version != version) return std::nullopt;
  return read_block(in, *second, 8);
}

ZoneHistory tzif_history(const TzifZone& zone) {
  const auto offset_of = [](const TzifType& type) {
    return ZoneOffset{type.offset_s, type.abbreviation};
  };
  ZoneHistory history{offset_of(zone.earliest), {}};
  const TzifType* before = &zone.earliest;
  for (size_t i = 0; i < zone.transitions.size(); ++i) {
    if (zone.types[i] == *before) continue;
    history.changes.push_back({zone.transitions[i], offset_of(zone.types[i])});
    before = &zone.types[i];
  }
  return history;
}

}  // namespace ulm
