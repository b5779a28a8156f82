#pragma once
// Free text of bank files (names, addresses, messages): folded to what every bank reads, the
// letters A to Z, digits, the blank and the ASCII punctuation but quotes. Latin letters lose
// their marks and ligatures open (Ł→L, Ø→O, ß→SS, Æ→AE), dashes and spaces become their ASCII
// forms (–→-), € becomes EUR, and quotes and apostrophes of every kind (the accent table's
// rule for the ASCII ones), like any other character (a control character, a letter of
// another script, a symbol), a blank, so no text refuses a file. A fold may lengthen the text
// (ß→SS): callers cut it to its field after folding. Codes and keys are not free text: they
// reach the record as they are and the record refuses what it cannot hold.
#include <string>
#include <string_view>

namespace kapro {

// Upper case over the whole alphabet (codes and keys: nothing folded).
std::string Maiusculas(std::string_view texto);
// The same as a view: `texto` itself when it is already so, else `saida`.
std::string_view MaiusculasEm(std::string_view texto, std::string& saida);
// Free text, folded and upper-cased: "Łukasz Müller – “ß”" gives "LUKASZ MULLER -  SS ".
std::string TextoNome(std::string_view texto);
// The same as a view: `texto` itself when it is already so, else `saida`, whose buffer is reused.
std::string_view TextoNomeEm(std::string_view texto, std::string& saida);
// Free text as TextoNome gives it, folded straight into a field: its first `largura` bytes
// written at `destino`, and how many (folded text is ASCII, a byte a character).
size_t TextoNomeNoCampo(std::string_view texto, char* destino, size_t largura);
// Free text folded with its case kept, for the texts a layout sends as written (messages).
std::string TextoBanco(std::string_view texto);

}  // namespace kapro
