/*
 * Cuts SQL text into tokens and walks over them for the code that maps, parses and splits
 * statements. Tokenize puts every byte in exactly one token, blanks and comments too, so joining
 * the tokens gives the text back, as SplitStatements does. The tokens are views: the text must
 * outlive them. The other functions work on indexes into the token list; NextCode and PrevCode
 * answer tokens.size() when they find nothing, which IsSymbol accepts as "no such token", while
 * direct indexing needs a check first.
 */
#include "platform/db/sql_lexer.h"

#include <algorithm>
#include <iterator>

namespace kapro::db {

namespace {

bool IsIdentStart(unsigned char c) {
  // Bytes from 0x80 up count as letters, so a name with accents stays one token.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80;
}
bool IsIdentChar(unsigned char c) {
  return IsIdentStart(c) || (c >= '0' && c <= '9') || c == '$' || c == '#';
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}
bool IsSpace(unsigned char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// End of a quoted run starting at `start` (the opening quote); a doubled quote stays inside.
size_t QuotedEnd(std::string_view s, size_t start, char quote) {
  // For 'a''b' the doubled quote at 2 and 3 is stepped over and the quote at 5 ends the run: 6. A
  // quote that is not closed runs to the end of the text.
  size_t i = start + 1;
  while (i < s.size()) {
    if (s[i] == quote) {
      if (i + 1 < s.size() && s[i + 1] == quote) {
        i += 2;
        continue;
      }
      return i + 1;
    }
    ++i;
  }
  return s.size();
}

}  // namespace

std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  // Also moves i to the token's end, so each branch must push once, with an end beyond i, or the
  // loop would not advance.
  auto push = [&](TokenKind kind, size_t end) {
    out.push_back({kind, s.substr(i, end - i)});
    i = end;
  };
  while (i < s.size()) {
    const unsigned char c = s[i];
    const unsigned char next = i + 1 < s.size() ? s[i + 1] : 0;
    if (IsSpace(c)) {
      size_t j = i;
      while (j < s.size() && IsSpace(s[j])) ++j;
      push(TokenKind::Space, j);
    } else if (c == '-' && next == '-') {
      // The line break stays out of the comment and begins the next blank token.
      size_t j = s.find('\n', i);
      push(TokenKind::Comment, j == std::string_view::npos ? s.size() : j);
    } else if (c == '/' && next == '*') {
      size_t j = s.find("*/", i + 2);
      push(TokenKind::Comment, j == std::string_view::npos ? s.size() : j + 2);
    } else if (c == '\'') {
      push(TokenKind::String, QuotedEnd(s, i, '\''));
    } else if (c == '"') {
      push(TokenKind::QuotedIdent, QuotedEnd(s, i, '"'));
    } else if (c == ':' && next == ':') {
      push(TokenKind::DoubleColon, i + 2);
    } else if (c == ':' && next == '=') {
      push(TokenKind::Symbol, i + 2);
    } else if (c == ':' && IsIdentChar(next)) {
      // The token keeps its colon, and a name may begin with a digit: ":1" is a parameter too.
      size_t j = i + 1;
      while (j < s.size() && IsIdentChar(s[j])) ++j;
      push(TokenKind::Param, j);
    } else if (c == '?') {
      push(TokenKind::Question, i + 1);
    } else if (IsIdentStart(c)) {
      size_t j = i;
      while (j < s.size() && IsIdentChar(s[j])) ++j;
      push(TokenKind::Ident, j);
    } else if (IsDigit(c) || (c == '.' && IsDigit(next))) {
      size_t j = i;
      while (j < s.size() && IsDigit(s[j])) ++j;
      // A point followed by another point is not a decimal mark: 1..N gives the number 1 first.
      // 12.5 is one token.
      if (j < s.size() && s[j] == '.' && !(j + 1 < s.size() && s[j + 1] == '.')) {
        ++j;
        while (j < s.size() && IsDigit(s[j])) ++j;
      }
      if (j < s.size() && (s[j] == 'e' || s[j] == 'E')) {
        // The exponent is taken only if a digit follows: 1e-3 is one number, while 1em is the
        // number 1 and the word em.
        size_t k = j + 1;
        if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
        if (k < s.size() && IsDigit(s[k])) {
          j = k;
          while (j < s.size() && IsDigit(s[j])) ++j;
        }
      }
      push(TokenKind::Number, j);
    } else {
      // Tried before the single character, so that "<=" is one symbol and not "<" and "=".
      static constexpr std::string_view kPairs[] = {"||", "<=", ">=", "<>", "!=", "=>"};
      const std::string_view two = s.substr(i, 2);
      const bool pair = std::find(std::begin(kPairs), std::end(kPairs), two) != std::end(kPairs);
      push(TokenKind::Symbol, i + (pair ? 2 : 1));
    }
  }
  return out;
}

// Only a to z change, whatever the locale: bytes of accented letters stay as they are and the
// length is the same.
std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return out;
}

std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (char& ch : out)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return out;
}

// Folds ASCII letters only, so accented letters of different case do not match.
bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
    if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
    if (x != y) return false;
  }
  return true;
}

bool IsWord(const Token& token, std::string_view word) {
  // A quoted name or a string with the same letters is not the word: "END" in quotes closes
  // nothing.
  return token.Kind == TokenKind::Ident && EqualsNoCase(token.Text, word);
}

bool OnlyComments(const std::vector<Token>& tokens) {
  // True for an empty list as well, which is how an empty statement gets dropped.
  return std::all_of(tokens.begin(), tokens.end(), [](const Token& t) {
    return t.Kind == TokenKind::Space || t.Kind == TokenKind::Comment;
  });
}

bool IsCode(const Token& t) {
  return t.Kind != TokenKind::Space && t.Kind != TokenKind::Comment;
}

// Index of the next code token after i, or tokens.size().
size_t NextCode(const std::vector<Token>& tokens, size_t i) {
  for (++i; i < tokens.size(); ++i)
    if (IsCode(tokens[i])) return i;
  return tokens.size();
}

bool IsSymbol(const std::vector<Token>& tokens, size_t i, std::string_view text) {
  // The index is checked first, so the tokens.size() of a failed search may be passed in.
  return i < tokens.size() && tokens[i].Kind == TokenKind::Symbol && tokens[i].Text == text;
}

// Index of the bracket matching tokens[i] ("(" forward, ")" backward; CASE and END likewise);
// i itself when there is none.
size_t Match(const std::vector<Token>& tokens, size_t i, bool forward) {
  // The kind of the token at i decides which pair is counted. For the tokens of (a(b)) from 0
  // forward, the depth goes 1, 2, 1 and reaches 0 at 5. A token that is no bracket leaves the
  // depth at 0 and gives back i at once.
  const bool words = tokens[i].Kind == TokenKind::Ident;
  auto opens = [&](size_t k) {
    return words ? IsWord(tokens[k], "CASE") : IsSymbol(tokens, k, "(");
  };
  auto closes = [&](size_t k) {
    return words ? IsWord(tokens[k], "END") : IsSymbol(tokens, k, ")");
  };
  int depth = 0;
  for (size_t k = i;;) {
    if (forward ? opens(k) : closes(k)) ++depth;
    if (forward ? closes(k) : opens(k)) --depth;
    if (depth == 0) return k;
    if (forward ? k + 1 >= tokens.size() : k == 0) return i;
    k = forward ? k + 1 : k - 1;
  }
}

bool IsWordToken(const Token& t) {
  return t.Kind == TokenKind::Ident || t.Kind == TokenKind::QuotedIdent;
}

// Words a parenthesis may follow without being a call's name.
constexpr const char* kNotCalls[] = {"IN",   "AND", "OR",    "SELECT", "THEN", "ELSE",
                                     "WHEN", "NOT", "WHERE", "ON",     "BY",   "LIKE"};

// First token of the operand that ends at `end` (a code token).
size_t OperandStart(const std::vector<Token>& tokens, size_t end) {
  // In a.f(x), from the ")" it goes to the "(", then over f and the point to a. Blanks and
  // comments between the pieces are stepped over.
  size_t k = end;
  if (IsSymbol(tokens, k, ")") || IsWord(tokens[k], "END")) k = Match(tokens, k, false);
  // A call or a dotted name: walk back over "name." pieces.
  for (;;) {
    size_t prev = k;
    while (prev > 0 && !IsCode(tokens[prev - 1])) --prev;
    if (prev == 0) return k;
    const Token& before = tokens[prev - 1];
    // The word before "(" is a call's name unless it is a keyword of the list: in x IN (1, 2) the
    // operand starts at the "(".
    const bool call = IsSymbol(tokens, k, "(") && IsWordToken(before) &&
                      std::none_of(std::begin(kNotCalls), std::end(kNotCalls),
                                   [&](const char* w) { return IsWord(before, w); });
    const bool dotted = (IsWordToken(tokens[k]) && IsSymbol(tokens, prev - 1, ".")) ||
                        (IsSymbol(tokens, k, ".") && IsWordToken(before));
    if (!call && !dotted) return k;
    k = prev - 1;
  }
}

// Last token of the operand that starts at `start` (a code token).
size_t OperandEnd(const std::vector<Token>& tokens, size_t start) {
  size_t k = start;
  if (IsWord(tokens[k], "CASE")) return Match(tokens, k, true);
  if (IsSymbol(tokens, k, "(")) return Match(tokens, k, true);
  // A number, a string or a parameter is an operand by itself; so is a symbol other than "(", such
  // as a sign.
  if (!IsWordToken(tokens[k])) return k;
  while (k + 2 < tokens.size() && IsSymbol(tokens, k + 1, ".") && IsWordToken(tokens[k + 2]))
    k += 2;
  // A parenthesis after the name makes it a call, even with blanks between: a.f (x) ends at the
  // ")".
  const size_t next = NextCode(tokens, k);
  return IsSymbol(tokens, next, "(") ? Match(tokens, next, true) : k;
}

size_t PrevCode(const std::vector<Token>& tokens, size_t i) {
  // i itself is not looked at, so tokens.size() asks for the last code token. None is answered
  // with tokens.size(), since 0 is a real index.
  while (i > 0)
    if (IsCode(tokens[--i])) return i;
  return tokens.size();
}

bool IsSign(const std::vector<Token>& tokens, size_t i) {
  return IsSymbol(tokens, i, "+") || IsSymbol(tokens, i, "-");
}
bool IsFactor(const std::vector<Token>& tokens, size_t i) {
  return IsSymbol(tokens, i, "*") || IsSymbol(tokens, i, "/");
}

// True when the code token ends an operand, so that a "+" or "-" after it is binary.
bool EndsOperand(const Token& t) {
  switch (t.Kind) {
    case TokenKind::Number:
    case TokenKind::String:
    case TokenKind::Param:
    case TokenKind::Question:
    case TokenKind::QuotedIdent:
      return true;
    case TokenKind::Symbol:
      return t.Text == ")";
    case TokenKind::Ident:
      // After these words an operand is still to come: in SELECT -1 the minus is a sign, in A - 1
      // it is binary. Words not listed, END and NULL among them, end one.
      for (const char* word :
           {"SELECT", "WHERE", "AND",    "OR",       "NOT", "WHEN", "THEN",   "ELSE",
            "IS",     "IN",    "LIKE",   "BETWEEN",  "ON",  "BY",   "HAVING", "SET",
            "VALUES", "CASE",  "RETURN", "DISTINCT", "ALL", "AS",   "ESCAPE"})
        if (IsWord(t, word)) return false;
      return true;
    default:
      return false;
  }
}

// "A; BEGIN x; END;" gives "A" and " BEGIN x; END;": a plain statement loses its semicolon, a
// block keeps its own and those inside. A semicolon in a string or a comment does not split, being
// part of that token.
std::vector<std::string> SplitStatements(std::string_view script) {
  std::vector<std::string> out;
  std::vector<Token> current;
  int blockDepth = 0;
  auto flush = [&] {
    if (!OnlyComments(current)) {
      std::string text;
      for (const Token& t : current) text += t.Text;
      out.push_back(std::move(text));
    }
    current.clear();
  };
  for (const Token& t : Tokenize(script)) {
    // Only a BEGIN that opens the statement starts a block; blanks and comments may stand before
    // it.
    if (IsWord(t, "BEGIN") && OnlyComments(current)) blockDepth = 1;
    if (blockDepth == 0 && t.Kind == TokenKind::Symbol && t.Text == ";") {
      flush();
      continue;
    }
    current.push_back(t);
    if (blockDepth > 0 && t.Kind == TokenKind::Symbol && t.Text == ";") {
      // A block ends at "END;" (the last code word before this ";" is END).
      for (size_t k = current.size() - 1; k-- > 0;) {
        if (current[k].Kind == TokenKind::Space || current[k].Kind == TokenKind::Comment) continue;
        // The nearest code token before the semicolon decides: "END IF;" gives IF, so the block
        // goes on.
        if (IsWord(current[k], "END")) {
          blockDepth = 0;
          flush();
        }
        break;
      }
    }
  }
  // The last statement needs no semicolon; flush drops a rest of blanks and comments.
  flush();
  return out;
}

}  // namespace kapro::db
