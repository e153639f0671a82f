#pragma once

// What the two halves of clsSusie share: the error texts, the guarded call and the conversion of
// what a plug-in returned.
#include "core/LocalMemory.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "import/plugins/clsSusie.h"
#include "platform/plugins/SpiHost.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <optional>

namespace susie {

using vb::VbError;
using vb::vbObjectError;

inline const QString kSource = QStringLiteral("clsSusie");
inline const QString kFaultText = QStringLiteral("SPIファイル内の関数で致命的エラーが発生しました");
inline const QString kMissingText =
    QStringLiteral("呼び出そうとした関数はSPIファイルでサポートされていません");
inline const QString kCallFailedText =
    QStringLiteral("SPI内部の関数呼び出し時に予期されていないエラーが発生しました");

// A call that gave nothing because it never reached the plug-in, not because the plug-in failed.
inline bool notCalled(bool answered) {
    return !answered && spi::LastFailure() == spi::Failure::NotCalled;
}

// The description of a class-own failure (its number less 0x80040000).
inline QString describe(std::int32_t n) {
    switch (n) {
    case 16: return QStringLiteral("SPIファイルがクラスに登録されていません");
    case 17: return QStringLiteral("SPIファイルをロードできません");
    case 32: return QStringLiteral("画像(圧縮)ファイルがクラスに登録されていません");
    case 34: return QStringLiteral("サポートされていないファイル形式です");
    case 35: return QStringLiteral("画像の展開に失敗しました");
    case 37: return QStringLiteral("ファイルの保存に失敗しました");
    case 38: return QStringLiteral("指定されたインデックス番号は無効です");
    case 48: return QStringLiteral("このメソッドは現在登録されているSPIファイルではサポートされません");
    case 49:
        return QStringLiteral("このプロパティーは現在登録されているSPIファイルではサポートされません");
    case 52: return QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました");
    case 64: return QStringLiteral("メモリーハンドルが不正です");
    case 129:
        return QStringLiteral(
            "パラメータにファイル名が指定されていません。ファイルをクラスから削除します");
    case 130: return QStringLiteral("画像イメージを表示する際にエラーが発生しました");
    }
    return {};
}

[[noreturn]] inline void fail(std::int32_t n) { throw VbError(vbObjectError + n, kSource, describe(n)); }

inline std::int32_t resultOf(std::int32_t r) { return r; }
inline std::int32_t resultOf(const spi::PluginInfoReply& r) { return r.result; }
inline std::int32_t resultOf(const spi::PictureInfoReply& r) { return r.result; }
inline std::int32_t resultOf(const spi::BlocksReply& r) { return r.result; }
inline std::int32_t resultOf(const spi::BlockReply& r) { return r.result; }

inline QString fieldText(const QByteArray& record, int offset, int size) {
    QByteArray bytes = record.mid(offset, size);
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return vb::cp932::Decode(bytes);
}

// A block the plug-in returned, as a new handle of our heap; 0 for none.
inline LocalMemory::Handle toHandle(const std::optional<QByteArray>& block) {
    if (!block)
        return 0;
    const LocalMemory::Handle h = LocalMemory::Alloc(0, size_t(block->size()));
    if (h && !block->isEmpty()) {
        std::memcpy(LocalMemory::Lock(h), block->constData(), size_t(block->size()));
        LocalMemory::Unlock(h);
    }
    return h;
}

} // namespace susie

template <typename Reply, typename Call>
std::int32_t clsSusie::guarded(const QString& logName, const QString& errorFunction, Reply& reply,
                               Call&& call) {
    WriteCallLog(logName);
    auto answer = call();
    // The record stays: the next start counts the failed call like one that never returned.
    if (susie::notCalled(answer.has_value())) {
        m_ErrorString = susie::kCallFailedText;
        m_ErrorFunction = errorFunction;
        return 20;
    }
    // The program outlives a host that died in the call: count now what the call record would
    // count at the next start, then drop the record.
    std::int32_t result = 255;
    if (answer) {
        reply = *answer;
        result = susie::resultOf(*answer);
    }
    if (result == 255)
        SpiSEHError(logName);
    ClearCallLog();
    if (result == 255) {
        m_ErrorString = susie::kFaultText;
        m_ErrorFunction = errorFunction;
        return 255;
    }
    if (result == -1) {
        m_ErrorString = susie::kMissingText;
        m_ErrorFunction = errorFunction;
        return 21;
    }
    return result;
}
