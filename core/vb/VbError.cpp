/*
 * Builds and throws the numbered run-time errors. The constructor stores the number, source and
 * description and prepares the `what()` text once. `standard` takes its description from
 * `standardDescription`, and `raise` throws such an error. `AsVbError` turns any caught standard
 * exception into one that an error box can show.
 */
#include "core/vb/VbError.h"

#include <new>

namespace vb {

VbError::VbError(std::int32_t number, QString source, QString description)
    : number_(number), source_(std::move(source)), description_(std::move(description)) {
    // `what()` returns a pointer into `what_`, so the text is built once here and lives as long as
    // the error. For example, error 9 from "Collection" reads "9 (Collection): " followed by its
    // description.
    what_ = QStringLiteral("%1 (%2): %3")
                .arg(number_)
                .arg(source_, description_)
                .toStdString();
}

VbError VbError::standard(std::int32_t number, const QString& source) {
    return VbError(number, source, standardDescription(number));
}

VbError AsVbError(const std::exception& error, const QString& source) {
    // A `VbError` comes back unchanged, keeping its own number and source rather than the `source`
    // passed here.
    if (const auto* numbered = dynamic_cast<const VbError*>(&error))
        return *numbered;
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return VbError::standard(err::OutOfMemory, source);
    // Any other exception becomes error 0, with its `what()` text read as UTF-8 and the given
    // source.
    return VbError(0, source, QString::fromUtf8(error.what()));
}

QString standardDescription(std::int32_t number) {
    switch (number) {
    case err::InvalidArgument:
        return QStringLiteral("プロシージャの呼び出し、または引数が不正です。");
    case err::Overflow:
        return QStringLiteral("オーバーフローしました。");
    case err::OutOfMemory:
        return QStringLiteral("メモリが不足しています。");
    case err::SubscriptOutOfRange:
        return QStringLiteral("インデックスが有効範囲にありません。");
    case err::DivisionByZero:
        return QStringLiteral("0 で除算しました。");
    case err::TypeMismatch:
        return QStringLiteral("型が一致しません。");
    case err::ObjectNotSet:
        return QStringLiteral("オブジェクト変数または With ブロック変数が設定されていません。");
    case err::FileNotFound:
        return QStringLiteral("ファイルが見つかりません。");
    case err::InputPastEndOfFile:
        return QStringLiteral("ファイルにこれ以上データがありません。");
    case err::DiskFull:
        return QStringLiteral("ディスクの空き容量が不足しています。");
    case err::PermissionDenied:
        return QStringLiteral("書き込みできません。");
    case err::PathFileAccess:
        return QStringLiteral("パス名が無効です。");
    case err::PathNotFound:
        return QStringLiteral("パスが見つかりません。");
    case err::DuplicateKey:
        return QStringLiteral("このキーは既にこのコレクションの要素に割り当てられています。");
    // Numbers not listed here, such as those built on `vbObjectError`, get an empty description,
    // so `standard` gives them none.
    default:
        return {};
    }
}

void raise(std::int32_t number, const QString& source) {
    throw VbError::standard(number, source);
}

} // namespace vb
