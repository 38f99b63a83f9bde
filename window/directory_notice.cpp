#include "window/directory_notice.h"

#include <QStringList>
#include <array>

namespace window {

namespace {

using store::StoreErrorCause;

struct CauseText {
  StoreErrorCause cause;
  const char16_t* wrong;  // what is wrong, as the user sees it
  const char16_t* todo;   // what the user can do about it
};

// Causes that concern the file; any other is kOther. The user may never
// have heard of Jet or libmdb: those stay in the tooltip.
constexpr std::array kCauseTexts{
    CauseText{StoreErrorCause::NotFound, u"لم يُعثر على ملف الدليل dalvorin.mdb في مجلد البرنامج.",
              u"ضع ملف الدليل dalvorin.mdb في مجلد البرنامج، في المكان المبيّن أعلاه."},
    CauseText{StoreErrorCause::NotAFile, u"في مكان ملف الدليل مجلد أو شيء آخر ليس ملفًا.",
              u"انقل ما في هذا المكان أو غيّر اسمه، وضع فيه ملف الدليل dalvorin.mdb."},
    CauseText{StoreErrorCause::Unreadable,
              u"لا يمكن قراءة ملف الدليل: ليس لك إذن بقراءته، أو تعذّرت قراءته من القرص.",
              u"اطلب من مسؤول الجهاز أن يمنحك إذن قراءة هذا الملف."},
    CauseText{StoreErrorCause::NotADatabase, u"ملف الدليل ليس قاعدة بيانات Access.",
              u"يجب أن يكون الملف قاعدة بيانات حفظها برنامج Access، لا ملفًا آخر سُمّي "
              u"dalvorin.mdb."},
    CauseText{StoreErrorCause::Damaged, u"ملف الدليل تالف، فلا تمكن قراءة ما فيه.",
              u"استرجع نسخة سليمة منه، أو افتحه في برنامج Access واحفظه من جديد."},
    CauseText{StoreErrorCause::NoTable, u"ملف الدليل لا يحوي جدول الدليل tel.",
              u"يجب أن يحوي الملف جدول الدليل باسم tel: تأكّد أنه ملف الدليل الصحيح."},
    CauseText{StoreErrorCause::ReaderMissing, u"تعذّر تشغيل الجزء الذي يقرأ ملف الدليل من البرنامج.",
              u"أعِد تثبيت البرنامج: هذا الجزء منه مفقود أو لا يعمل."},
    CauseText{StoreErrorCause::PasswordProtected,
              u"ملف الدليل محميّ بكلمة مرور، فلا يستطيع البرنامج فتحه.",
              u"افتحه في برنامج Access وأزل كلمة المرور، ثم احفظه دون كلمة مرور."},
    CauseText{StoreErrorCause::Encrypted, u"ملف الدليل مشفّر بكلمة مرور، فلا يستطيع البرنامج فتحه.",
              u"افتحه في برنامج Access وأزل كلمة المرور، ثم احفظه دون كلمة مرور."},
    CauseText{StoreErrorCause::WrongPassword, u"كلمة المرور التي كُتبت لا تفتح ملف الدليل.",
              u"أعد تشغيل البرنامج واكتب كلمة المرور الصحيحة، أو اطلبها ممن يحفظ الدليل."},
    CauseText{StoreErrorCause::EncryptionUnsupported,
              u"ملف الدليل مشفّر بطريقة قديمة لا يقرؤها البرنامج.",
              u"افتحه في برنامج Access وأزل كلمة المرور، ثم احفظه دون كلمة مرور."},
};
constexpr CauseText kOther{StoreErrorCause::NotOpen, u"تعذّر فتح ملف الدليل.",
                           u"تأكّد أن ملف الدليل قاعدة بيانات Access سليمة في مجلد البرنامج."};

// What the failure means for the search, by when it happened.
constexpr const char16_t* kAtStartAfter = u"القوائم فارغة إلى أن تُصلح ذلك وتعيد تشغيل البرنامج.";
constexpr const char16_t* kAgainBefore = u"تعذّرت إعادة قراءة ملف الدليل بعد تغييره.";
constexpr const char16_t* kAgainAfter =
    u"يجري البحث في آخر نسخة قُرئت منه، ويُقرأ الملف من جديد عند البحث التالي بعد إصلاحه.";

const CauseText& TextFor(StoreErrorCause cause) {
  for (const CauseText& entry : kCauseTexts) {
    if (entry.cause == cause) return entry;
  }
  return kOther;
}

// A path reads left to right whatever surrounds it: isolated, it stays one
// left-to-right run however many "/", "." and blanks it holds.
QString Isolated(const std::string& path) {
  return QChar(0x2066) + QString::fromStdString(path) + QChar(0x2069);
}

}  // namespace

QString DirectoryNotice(const store::StoreError& problem, DirectoryRead when) {
  const CauseText& text = TextFor(problem.Cause());
  const bool again = when == DirectoryRead::Again;
  QStringList lines;
  if (again) lines << QString::fromUtf16(kAgainBefore);
  lines << QString::fromUtf16(text.wrong);
  if (!problem.Path().empty()) lines << Isolated(problem.Path());
  lines << QString::fromUtf16(text.todo) << QString::fromUtf16(again ? kAgainAfter : kAtStartAfter);
  return lines.join(u'\n');
}

}  // namespace window
