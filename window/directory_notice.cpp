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
  // The same for a file the user named, when they differ (the name
  // dalvorin.mdb is then beside the point).
  const char16_t* namedWrong = nullptr;
  const char16_t* namedTodo = nullptr;
};

// Causes that concern the file; any other is kOther. The user may never
// have heard of Jet or libmdb: those stay in the tooltip.
constexpr std::array kCauseTexts{
    CauseText{StoreErrorCause::NotFound, u"لم يُعثر على ملف الدليل dalvorin.mdb في مجلد البرنامج.",
              u"ضع ملف الدليل dalvorin.mdb في مجلد البرنامج، في المكان المبيّن أعلاه.",
              u"لم يُعثر على ملف الدليل المطلوب.",
              u"تأكّد من اسم الملف ومكانه، أو افتح ملف الدليل بالزرّ «فتح ملف الدليل…» أو بالمفتاحين "
              u"Ctrl+O."},
    CauseText{StoreErrorCause::NotAFile, u"في مكان ملف الدليل مجلد أو شيء آخر ليس ملفًا.",
              u"انقل ما في هذا المكان أو غيّر اسمه، وضع فيه ملف الدليل dalvorin.mdb.",
              u"المطلوب مجلد أو شيء آخر ليس ملفًا.", u"اختر ملف قاعدة بيانات Access بدلًا منه."},
    CauseText{StoreErrorCause::Unreadable,
              u"لا يمكن قراءة ملف الدليل: ليس لك إذن بقراءته، أو تعذّرت قراءته من القرص.",
              u"اطلب من مسؤول الجهاز أن يمنحك إذن قراءة هذا الملف."},
    CauseText{StoreErrorCause::NotADatabase, u"ملف الدليل ليس قاعدة بيانات Access.",
              u"يجب أن يكون الملف قاعدة بيانات حفظها برنامج Access، لا ملفًا آخر سُمّي "
              u"dalvorin.mdb.",
              nullptr, u"يجب أن يكون الملف قاعدة بيانات حفظها برنامج Access."},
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

// None of the usual places held a directory file.
constexpr const char16_t* kNowhereWrong =
    u"لم يُعثر على ملف الدليل dalvorin.mdb في أيٍّ من هذه الأماكن:";
constexpr const char16_t* kNowhereTodo =
    u"ضع ملف الدليل dalvorin.mdb في أحدها، أو افتحه بالزرّ «فتح ملف الدليل…» أو بالمفتاحين Ctrl+O.";

// What the failure means for the search, by when it happened: a line
// before what is wrong (none when empty) and the last line.
struct WhenText {
  DirectoryRead when;
  const char16_t* before;
  const char16_t* after;
};
constexpr std::array kWhenTexts{
    WhenText{DirectoryRead::AtStart, u"", u"القوائم فارغة إلى أن تُصلح ذلك، ثم تمتلئ وحدها."},
    WhenText{DirectoryRead::Again, u"تعذّرت إعادة قراءة ملف الدليل بعد تغييره.",
             u"يجري البحث في آخر نسخة قُرئت منه، ويُقرأ الملف من جديد حين يُصلح."},
    WhenText{DirectoryRead::Opened, u"تعذّر فتح الملف المختار دليلًا.",
             u"يجري البحث في الدليل الذي كان معروضًا من قبل."},
};

const WhenText& TextFor(DirectoryRead when) {
  for (const WhenText& entry : kWhenTexts) {
    if (entry.when == when) return entry;
  }
  return kWhenTexts.front();
}

const CauseText& TextFor(StoreErrorCause cause) {
  for (const CauseText& entry : kCauseTexts) {
    if (entry.cause == cause) return entry;
  }
  return kOther;
}

// A path reads left to right whatever surrounds it: isolated, it stays one
// left-to-right run however many "/", "." and blanks it holds. A newline
// or another control character in it shows as its picture (U+2400 on).
QString Isolated(QString path) {
  for (QChar& c : path) {
    if (c.unicode() < 0x20) c = QChar(0x2400 + c.unicode());
    if (c.unicode() == 0x7F) c = QChar(0x2421);
  }
  return QChar(0x2066) + path + QChar(0x2069);
}

QString Text(const char16_t* text) {
  return QString::fromUtf16(text);
}

// What is wrong, the path or the places, and what to do.
QStringList CauseLines(const store::StoreError& problem, const NoticePlaces& places) {
  if (problem.Cause() == StoreErrorCause::NotFound && !places.named && places.looked.size() > 1) {
    QStringList lines{Text(kNowhereWrong)};
    for (const QString& place : places.looked) lines << Isolated(place);
    return lines << Text(kNowhereTodo);
  }
  const CauseText& text = TextFor(problem.Cause());
  const bool named = places.named;
  QStringList lines{Text(named && text.namedWrong ? text.namedWrong : text.wrong)};
  if (!problem.Path().empty()) lines << Isolated(QString::fromStdString(problem.Path()));
  return lines << Text(named && text.namedTodo ? text.namedTodo : text.todo);
}

}  // namespace

QString DirectoryNotice(const store::StoreError& problem, DirectoryRead when,
                        const NoticePlaces& places) {
  const WhenText& whenText = TextFor(when);
  QStringList lines;
  if (*whenText.before != u'\0') lines << Text(whenText.before);
  lines << CauseLines(problem, places) << Text(whenText.after);
  return lines.join(u'\n');
}

}  // namespace window
