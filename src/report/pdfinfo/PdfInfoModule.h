#pragma once
// The interface between the report's PDF export and the small module that
// rewrites a PDF's document information with qpdf. qpdf pulls in a TLS
// library and its dependencies, several MiB that a program showing its menu
// does not need, so the module is loaded only when the first PDF is made.
// Module and programs are built together, so plain C++ types cross it.
#include <string>
#include <vector>

namespace PdfInfoModule
{

struct Entry {
    std::string key;   // "/Producer"
    std::string value; // UTF-8
    bool text = true;  // a text string; false: a PDF byte string such as a date
};

// Replaces the document information of pdf by exactly entries and drops the
// XMP metadata. On failure returns false and sets *error.
using RewriteFunction = bool (*)(const std::string &pdf, const std::vector<Entry> &entries, std::string *out,
                                 std::string *error);

// The exported symbol and the module's base name, in plugins/ beside the programs.
inline constexpr const char *kSymbol = "kspRewritePdfInfo";
inline constexpr const char *kBaseName = "ksp_pdfinfo";

} // namespace PdfInfoModule
