#pragma once
// Splits SQL text into tokens without losing a byte: joining the token texts gives the
// input back. Comments and literals stay whole, so nothing inside them is ever rewritten.
#include <string>
#include <string_view>
#include <vector>

namespace kapro::db {

enum class TokenKind {
  Space,
  Comment,      // -- to end of line, or /* ... */
  String,       // '...' with '' inside
  QuotedIdent,  // "..."
  Ident,        // word: letters, digits, _ $ #
  Number,
  Param,        // :name (text includes the colon)
  Question,     // ?
  DoubleColon,  // :: (no parameter)
  Symbol        // any other character, or a two-character operator
};

struct Token {
  TokenKind Kind;
  std::string_view Text;
};

std::vector<Token> Tokenize(std::string_view sql);

// ASCII upper (lower) case; other bytes untouched.
std::string UpperAscii(std::string_view text);
std::string LowerAscii(std::string_view text);
bool EqualsNoCase(std::string_view a, std::string_view b);
// True when the token is the word `word` (case-insensitive).
bool IsWord(const Token& token, std::string_view word);
// True when every token is a space or a comment.
bool OnlyComments(const std::vector<Token>& tokens);

// Walking the tokens of a statement. Indexes past the end mean "none".
bool IsCode(const Token& t);       // neither space nor comment
bool IsWordToken(const Token& t);  // a word or a quoted name
// The next / previous code token after / before i.
size_t NextCode(const std::vector<Token>& tokens, size_t i);
size_t PrevCode(const std::vector<Token>& tokens, size_t i);
bool IsSymbol(const std::vector<Token>& tokens, size_t i, std::string_view text);
bool IsSign(const std::vector<Token>& tokens, size_t i);    // + or -
bool IsFactor(const std::vector<Token>& tokens, size_t i);  // * or /
// The bracket matching tokens[i] ("(" forward, ")" backward; CASE and END likewise); i itself
// when there is none.
size_t Match(const std::vector<Token>& tokens, size_t i, bool forward);
// First / last token of the operand (a name, a call, a bracket, CASE ... END) that ends /
// starts at a code token.
size_t OperandStart(const std::vector<Token>& tokens, size_t end);
size_t OperandEnd(const std::vector<Token>& tokens, size_t start);
// True when the code token ends an operand, so that a "+" or "-" after it is binary.
bool EndsOperand(const Token& t);

// The statements of a script, split at ";" outside literals and comments; pieces that are
// only comments are left out. An anonymous block (BEGIN ... END;) stays one statement.
std::vector<std::string> SplitStatements(std::string_view script);

}  // namespace kapro::db
