// Format: the printf-like routine of the system's texts, over Variant arguments.
#include <algorithm>
#include <vector>

#include "core/encoding.h"
#include "core/exceptions.h"
#include "core/format.h"
#include "core/variant.h"

namespace kapro {
namespace {

// Run copies the literal text and hands each "%" to Spec, which reads the layout, lets Convert
// turn the argument into text and pads it. They share next_, the index of the next argument, which
// is never reset, so one Formatter serves one Run. The format and settings are only referenced and
// must outlive it.
class Formatter {
 public:
  Formatter(std::string_view format, std::initializer_list<Variant> args, const FormatSettings& fs)
      : format_(format), args_(args.begin(), args.end()), fs_(fs) {}

  std::string Run() {
    std::string out;
    size_t i = 0;
    while (i < format_.size()) {
      const size_t percent = format_.find('%', i);
      out.append(format_.substr(i, percent == std::string_view::npos ? percent : percent - i));
      if (percent == std::string_view::npos) break;
      i = percent + 1;
      // "%%" is a literal percent sign and takes no argument. A lone "%" at the end goes on to
      // Spec, which raises the error.
      if (i < format_.size() && format_[i] == '%') {
        out += '%';
        ++i;
        continue;
      }
      out += Spec(i);
    }
    return out;
  }

 private:
  [[noreturn]] void Invalid() const {
    throw EConvertError("Format '" + std::string(format_) +
                        "' invalid or incompatible with argument");
  }

  const Variant& NextArg() {
    if (next_ >= args_.size()) Invalid();
    return args_[next_++];
  }

  // A number of the specifier, or "*" taking it from the arguments; -1 when absent.
  int Number(size_t& i) {
    if (i < format_.size() && format_[i] == '*') {
      ++i;
      const Variant& v = NextArg();
      if (v.Type() != VarType::Integer) Invalid();
      // A "*" takes its argument before the value is taken, so "%*.*f" expects width, precision
      // and value in that order. Negative values count as 0.
      return static_cast<int>(std::clamp<int64_t>(v.AsInteger(), 0, 100000));
    }
    int n = -1;
    while (i < format_.size() && format_[i] >= '0' && format_[i] <= '9') {
      // Capping at every digit keeps the product within an int however long the number is, and
      // bounds the padding.
      n = std::min((n < 0 ? 0 : n * 10) + (format_[i] - '0'), 100000);
      ++i;
    }
    return n;
  }

  // One "%[index:][-][width][.precision]type" after its "%".
  std::string Spec(size_t& i) {
    bool left = false;
    // This first number may be an index or a width; only a ":" after it tells which.
    int width = Number(i);
    if (i < format_.size() && format_[i] == ':') {
      if (width < 0) width = 0;
      // The index moves the shared position for good: after "%1:s" a plain "%s" takes argument 2,
      // counting from 0. A bare ":" means index 0.
      next_ = static_cast<size_t>(width);
      ++i;
      width = -1;
    }
    // Either no number was read or it was the index, so "-" and the width can still follow.
    if (width < 0) {
      if (i < format_.size() && format_[i] == '-') {
        left = true;
        ++i;
      }
      width = Number(i);
    }
    int precision = -1;
    if (i < format_.size() && format_[i] == '.') {
      ++i;
      // A point without digits means precision 0, which differs from the -1 of no point at all,
      // where Convert picks a default.
      precision = std::max(Number(i), 0);
    }
    if (i >= format_.size()) Invalid();
    const char type = format_[i++];
    std::string text = Convert(type, precision);
    // Width counts characters, not bytes, so accented text lines up: "ção" is 3 wide but 5 bytes
    // long. Longer text is never cut.
    const auto length = static_cast<int>(Utf8Length(text));
    if (width > length) {
      const std::string pad(width - length, ' ');
      text = left ? text + pad : pad + text;
    }
    return text;
  }

  std::string Convert(char type, int precision) {
    const Variant& v = NextArg();
    switch (type) {
      case 'd':
      case 'D':
      case 'u':
      case 'U':
      case 'x':
      case 'X': {
        if (v.Type() != VarType::Integer) Invalid();
        const int64_t n = v.AsInteger();
        std::string digits;
        const bool hex = type == 'x' || type == 'X';
        const bool isSigned = type == 'd' || type == 'D';
        // Only "d" treats the number as signed. "u" and "x" show the 64-bit pattern, so -1 in
        // hexadecimal is sixteen F digits. Negating as unsigned also handles the smallest int64_t.
        const uint64_t magnitude =
            isSigned && n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
        if (hex) {
          static constexpr char kHex[] = "0123456789ABCDEF";
          uint64_t m = magnitude;
          // The body runs before the test, so zero still gives one digit.
          do digits.insert(digits.begin(), kHex[m % 16]);
          while ((m /= 16) != 0);
        } else {
          digits = std::to_string(magnitude);
        }
        // For integers the precision is the least number of digits, and the sign is added
        // afterwards: "%.5d" writes -42 as "-00042".
        if (static_cast<int>(digits.size()) < precision)
          digits.insert(0, precision - digits.size(), '0');
        return isSigned && n < 0 ? "-" + digits : digits;
      }
      case 's':
      case 'S': {
        std::string text = v.AsString(fs_);
        // The cut is made on code points, so it cannot split a multi-byte character.
        if (precision >= 0 && Utf8Length(text) > static_cast<size_t>(precision))
          text = U32ToUtf8(Utf8ToU32(text).substr(0, precision));
        return text;
      }
      case 'f':
      case 'F':
        return Float(v, FloatFormat::Fixed, precision < 0 ? 2 : precision);
      case 'n':
      case 'N':
        return Float(v, FloatFormat::Number, precision < 0 ? 2 : precision);
      case 'm':
      case 'M':
        return Float(v, FloatFormat::Currency, precision < 0 ? fs_.CurrencyDecimals : precision);
      case 'e':
      case 'E':
        return FloatToStrF(Real(v), FloatFormat::Exponent, precision < 0 ? 15 : precision, 3, fs_);
      case 'g':
      case 'G':
        return FloatToStrF(Real(v), FloatFormat::General, precision < 0 ? 15 : precision, 0, fs_);
      default:
        Invalid();
    }
  }

  // Doubles, currencies and integers are numbers for the float conversions.
  double Real(const Variant& v) const {
    const VarType t = v.Type();
    // Text arguments are refused even when they look like numbers.
    if (t != VarType::Double && t != VarType::Currency && t != VarType::Integer) Invalid();
    return v.AsFloat();
  }

  std::string Float(const Variant& v, FloatFormat format, int digits) const {
    // Currencies keep their exact decimal path. Doubles and integers go through 15 digits, so an
    // integer of 16 digits comes out in exponent form.
    if (v.Type() == VarType::Currency) return CurrToStrF(v.AsCurrency(), format, digits, fs_);
    return FloatToStrF(Real(v), format, 15, digits, fs_);
  }

  std::string_view format_;
  std::vector<Variant> args_;
  const FormatSettings& fs_;
  size_t next_ = 0;
};

}  // namespace

std::string Format(std::string_view format, std::initializer_list<Variant> args,
                   const FormatSettings& fs) {
  return Formatter(format, args, fs).Run();
}

}  // namespace kapro
