#include "platform/data/filter.h"

#include <cctype>
#include <string>
#include <vector>

#include "core/exceptions.h"
#include "core/format.h"
#include "platform/data/text.h"
#include "platform/db/oracle_format.h"

namespace kapro::data {

namespace {

enum class Op { Eq, Ne, Lt, Gt, Le, Ge, IsNull, IsNotNull, And, Or, Not };

struct Token {
  enum Kind { End, Name, Text, Number, Symbol, Word } kind = End;
  std::string text;
};

class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}
  std::vector<Token> Run() {
    std::vector<Token> out;
    while (true) {
      while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) ++pos_;
      if (pos_ >= s_.size()) break;
      char c = s_[pos_];
      if (c == '\'') {
        out.push_back({Token::Text, Quoted('\'')});
      } else if (c == '[' || c == '"') {
        out.push_back({Token::Name, Quoted(c == '[' ? ']' : '"')});
      } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '.') {
        size_t start = pos_++;
        while (pos_ < s_.size() &&
               (std::isdigit(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '.'))
          ++pos_;
        out.push_back({Token::Number, std::string(s_.substr(start, pos_ - start))});
      } else if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' ||
                 static_cast<unsigned char>(c) >= 0x80) {
        size_t start = pos_;
        while (pos_ < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[pos_])) || s_[pos_] == '_' ||
                s_[pos_] == '.' || static_cast<unsigned char>(s_[pos_]) >= 0x80))
          ++pos_;
        std::string word(s_.substr(start, pos_ - start));
        std::string upper = db::UnicodeUpper(word);
        bool keyword =
            upper == "AND" || upper == "OR" || upper == "NOT" || upper == "IS" || upper == "NULL";
        out.push_back({keyword ? Token::Word : Token::Name, keyword ? upper : word});
      } else {
        static const char* kSymbols[] = {"<>", "<=", ">=", "!=", "=", "<", ">", "(", ")"};
        bool found = false;
        for (const char* sym : kSymbols) {
          std::string_view v(sym);
          if (s_.substr(pos_, v.size()) == v) {
            out.push_back({Token::Symbol, std::string(v)});
            pos_ += v.size();
            found = true;
            break;
          }
        }
        if (!found) Fail();
      }
    }
    out.push_back({});
    return out;
  }
  [[noreturn]] void Fail() const {
    throw EDatabaseError("Expressão de filtro inválida: " + std::string(s_));
  }

 private:
  std::string Quoted(char close) {
    std::string text;
    ++pos_;
    while (true) {
      if (pos_ >= s_.size()) Fail();
      if (s_[pos_] == close) {
        if (close == '\'' && pos_ + 1 < s_.size() && s_[pos_ + 1] == '\'') {
          text += '\'';
          pos_ += 2;
          continue;
        }
        ++pos_;
        return text;
      }
      text += s_[pos_++];
    }
  }
  std::string_view s_;
  size_t pos_ = 0;
};

}  // namespace

struct FilterExpression::Node {
  Op op = Op::Eq;
  std::unique_ptr<Node> left, right;  // logical operands
  const Field* field = nullptr;       // comparison: field op literal
  Variant literal;
  bool prefix = false;  // literal text ended in "*"
};

namespace {

class Parser {
 public:
  Parser(std::vector<Token> tokens, const DataSet& ds, Lexer& lexer, FilterOptions options)
      : t_(std::move(tokens)), ds_(ds), lexer_(lexer), options_(options) {}
  using NodePtr = std::unique_ptr<FilterExpression::Node>;

  NodePtr Run() {
    NodePtr node = Or();
    if (t_[pos_].kind != Token::End) lexer_.Fail();
    return node;
  }

 private:
  bool IsWord(const char* w) const { return t_[pos_].kind == Token::Word && t_[pos_].text == w; }
  bool IsSymbol(const char* s) const {
    return t_[pos_].kind == Token::Symbol && t_[pos_].text == s;
  }
  NodePtr Join(Op op, NodePtr l, NodePtr r) {
    auto n = std::make_unique<FilterExpression::Node>();
    n->op = op;
    n->left = std::move(l);
    n->right = std::move(r);
    return n;
  }
  NodePtr Or() {
    NodePtr n = And();
    while (IsWord("OR")) {
      ++pos_;
      n = Join(Op::Or, std::move(n), And());
    }
    return n;
  }
  NodePtr And() {
    NodePtr n = Unary();
    while (IsWord("AND")) {
      ++pos_;
      n = Join(Op::And, std::move(n), Unary());
    }
    return n;
  }
  NodePtr Unary() {
    if (IsWord("NOT")) {
      ++pos_;
      return Join(Op::Not, Unary(), nullptr);
    }
    if (IsSymbol("(")) {
      ++pos_;
      NodePtr n = Or();
      if (!IsSymbol(")")) lexer_.Fail();
      ++pos_;
      return n;
    }
    return Comparison();
  }
  NodePtr Comparison() {
    auto n = std::make_unique<FilterExpression::Node>();
    if (t_[pos_].kind != Token::Name) lexer_.Fail();
    n->field = &ds_.FieldByName(t_[pos_++].text);
    if (IsWord("IS")) {
      ++pos_;
      bool negate = IsWord("NOT");
      if (negate) ++pos_;
      if (!IsWord("NULL")) lexer_.Fail();
      ++pos_;
      n->op = negate ? Op::IsNotNull : Op::IsNull;
      return n;
    }
    static const std::pair<const char*, Op> kOps[] = {{"=", Op::Eq}, {"<>", Op::Ne}, {"!=", Op::Ne},
                                                      {"<", Op::Lt}, {">", Op::Gt},  {"<=", Op::Le},
                                                      {">=", Op::Ge}};
    bool found = false;
    for (auto [sym, op] : kOps) {
      if (IsSymbol(sym)) {
        n->op = op;
        found = true;
      }
    }
    if (!found) lexer_.Fail();
    ++pos_;
    const Token& value = t_[pos_++];
    if (value.kind == Token::Word && value.text == "NULL") {
      if (n->op != Op::Eq && n->op != Op::Ne) lexer_.Fail();
      n->op = n->op == Op::Eq ? Op::IsNull : Op::IsNotNull;
      return n;
    }
    if (value.kind == Token::Number) {
      n->literal = Variant(std::stod(value.text));
    } else if (value.kind == Token::Text) {
      std::string text = value.text;
      if (!options_.NoPartialCompare && !text.empty() && text.back() == '*' &&
          (n->op == Op::Eq || n->op == Op::Ne)) {
        text.pop_back();
        n->prefix = true;
      }
      n->literal = n->prefix ? Variant(text) : ConvertToFieldType(n->field->DataType(), text);
    } else {
      lexer_.Fail();
    }
    return n;
  }

  std::vector<Token> t_;
  size_t pos_ = 0;
  const DataSet& ds_;
  Lexer& lexer_;
  FilterOptions options_;
};

bool IsTextType(FieldType type) {
  return type == FieldType::String || type == FieldType::Memo;
}

}  // namespace

std::unique_ptr<FilterExpression> FilterExpression::Parse(std::string_view text,
                                                          const DataSet& dataset,
                                                          FilterOptions options) {
  Lexer lexer(text);
  Parser parser(lexer.Run(), dataset, lexer, options);
  std::unique_ptr<FilterExpression> expr(new FilterExpression());
  expr->root_ = parser.Run();
  expr->options_ = options;
  return expr;
}

FilterExpression::~FilterExpression() = default;

namespace {

bool Evaluate(const FilterExpression::Node& n, const Record& r, FilterOptions o) {
  switch (n.op) {
    case Op::And:
      return Evaluate(*n.left, r, o) && Evaluate(*n.right, r, o);
    case Op::Or:
      return Evaluate(*n.left, r, o) || Evaluate(*n.right, r, o);
    case Op::Not:
      return !Evaluate(*n.left, r, o);
    default:
      break;
  }
  const Variant& value = r.values[n.field->Index()];
  if (n.op == Op::IsNull) return value.IsNullOrEmpty();
  if (n.op == Op::IsNotNull) return !value.IsNullOrEmpty();
  if (value.IsNullOrEmpty() || n.literal.IsNullOrEmpty()) return false;
  std::partial_ordering order = std::partial_ordering::unordered;
  if (IsTextType(n.field->DataType()) || n.prefix) {
    std::string a = value.AsString(), b = n.literal.AsString();
    if (o.CaseInsensitive) {
      a = db::UnicodeUpper(a);
      b = db::UnicodeUpper(b);
    }
    if (n.prefix) {
      bool match = a.compare(0, b.size(), b) == 0;
      return n.op == Op::Eq ? match : !match;
    }
    order = a <=> b;
  } else {
    order = value <=> n.literal;
  }
  switch (n.op) {
    case Op::Eq:
      return order == 0;
    case Op::Ne:
      return order != 0;
    case Op::Lt:
      return order < 0;
    case Op::Gt:
      return order > 0;
    case Op::Le:
      return order <= 0;
    case Op::Ge:
      return order >= 0;
    default:
      return false;
  }
}

}  // namespace

bool FilterExpression::Accepts(const Record& record) const {
  return Evaluate(*root_, record, options_);
}

}  // namespace kapro::data
