/*
 * Reads a PDF from memory with qpdf, swaps its information dictionary, drops the catalog's
 * metadata and writes the result to a string. The edits are made on the QPDF object first, because
 * QPDFWriter serialises whatever the object holds when write runs.
 */
#include "report/pdfinfo/PdfInfoModule.h"

// Use qpdf without its deprecated PointerHolder compatibility layer.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>

#if defined(_WIN32)
#define KSP_MODULE_EXPORT __declspec(dllexport)
#else
#define KSP_MODULE_EXPORT __attribute__((visibility("default")))
#endif

// No exception may leave the module: the caller reports the text.
extern "C" KSP_MODULE_EXPORT bool kspRewritePdfInfo(const std::string &pdfData,
                                                    const std::vector<PdfInfoModule::Entry> &entries,
                                                    std::string *out, std::string *error)
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // The name only serves qpdf's messages. The bytes are not copied, so pdfData has to
        // outlive pdf.
        pdf.processMemoryFile("rapport.pdf", pdfData.data(), pdfData.size());
        // Starting empty drops old keys that entries lacks; a key given twice keeps its last
        // value.
        QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
        for (const PdfInfoModule::Entry &entry : entries)
            info.replaceKey(entry.key, entry.text ? QPDFObjectHandle::newUnicodeString(entry.value)
                                                  : QPDFObjectHandle::newString(entry.value));
        pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
        QPDFObjectHandle root = pdf.getRoot();
        if (root.hasKey("/Metadata"))
            root.removeKey("/Metadata");

        QPDFWriter writer(pdf);
        writer.setOutputMemory();
        // The file ID then comes from the content instead of the time.
        writer.setDeterministicID(true);
        writer.write();
        const std::shared_ptr<Buffer> buffer = writer.getBufferSharedPointer();
        // Reached only after a complete write, so a failure leaves *out untouched.
        out->assign(reinterpret_cast<const char *>(buffer->getBuffer()), buffer->getSize());
        return true;
    } catch (const std::exception &e) {
        *error = e.what();
        return false;
    } catch (...) {
        *error = "unknown error";
        return false;
    }
}
