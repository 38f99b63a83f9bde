#include "window/directory_notice.h"

#include <array>

namespace window {

namespace {

using store::StoreErrorCause;

struct CauseText {
  StoreErrorCause cause;
  const char16_t* text;
};

// Causes that concern the file; any other is "could not be opened".
constexpr std::array kCauseTexts{
    CauseText{StoreErrorCause::NotFound, u"لم يُعثر على ملف الدليل"},
    CauseText{StoreErrorCause::NotAFile, u"مسار ملف الدليل ليس ملفًا"},
    CauseText{StoreErrorCause::Unreadable, u"تعذّرت قراءة ملف الدليل"},
    CauseText{StoreErrorCause::NotADatabase, u"ملف الدليل ليس قاعدة بيانات Jet (Access)"},
    CauseText{StoreErrorCause::Damaged, u"ملف الدليل تالف"},
    CauseText{StoreErrorCause::NoTable, u"ملف الدليل لا يحوي الجدول tel"},
    CauseText{StoreErrorCause::ReaderMissing, u"تعذّر تشغيل برنامج قراءة الدليل"},
    CauseText{StoreErrorCause::PasswordProtected,
              u"ملف الدليل محميّ بكلمة مرور، ويجب حفظه دون كلمة مرور"},
    CauseText{StoreErrorCause::Encrypted, u"ملف الدليل مشفّر بكلمة مرور، ويجب حفظه دون كلمة مرور"},
};
constexpr const char16_t* kOtherCause = u"تعذّر فتح ملف الدليل";

QString CauseSentence(StoreErrorCause cause) {
  for (const CauseText& entry : kCauseTexts) {
    if (entry.cause == cause) return QString::fromUtf16(entry.text);
  }
  return QString::fromUtf16(kOtherCause);
}

// A path reads left to right whatever surrounds it: isolate it so that the
// Arabic sentence around it keeps its order.
QString Isolated(const std::string& path) {
  return QChar(0x2066) + QString::fromStdString(path) + QChar(0x2069);
}

}  // namespace

QString DirectoryNotice(const store::StoreError& problem, DirectoryRead when) {
  const QString cause = CauseSentence(problem.cause());
  const QString file =
      problem.path().empty() ? QString() : QStringLiteral(": ") + Isolated(problem.path());
  if (when == DirectoryRead::Again) {
    return QStringLiteral(
               "تعذّرت إعادة قراءة ملف الدليل بعد تغييره (%1)%2\n"
               "يجري البحث في آخر نسخة قُرئت منه.")
        .arg(cause, file);
  }
  return QStringLiteral("%1%2\nالقوائم فارغة، ولا نتائج للبحث.").arg(cause, file);
}

}  // namespace window
