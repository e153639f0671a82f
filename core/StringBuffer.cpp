/*
 * Keeps text in a NUL-padded QString whose length and capacity are tracked apart from its size;
 * Append grows by the overflow plus the growth step, while Init, Text and Clear reset the counts.
 */
#include "core/StringBuffer.h"

#include "core/vb/VbError.h"
#include "core/vb/cp932.h"

void StringBuffer::Init(std::int32_t lInitialCapacity) {
    initialCapacity_ = lInitialCapacity <= 0 ? 128 : lInitialCapacity;
    buffer_ = QString(initialCapacity_, QChar(u'\0'));
    length_ = 0;
    capacity_ = initialCapacity_;
}

void StringBuffer::Append(QStringView sAddStr) {
    const std::int64_t n = sAddStr.size();
    // With length 120, capacity 128 and step 128, appending 20 gives overflow 12, so capacity
    // becomes 128+12+128=268.
    const std::int64_t overflow = length_ + n - capacity_;
    if (overflow > 0) {
        const std::int64_t grow = overflow + initialCapacity_;
        capacity_ = static_cast<std::int32_t>(capacity_ + grow);
        buffer_.resize(capacity_, QChar(u'\0'));
    }
    std::copy(sAddStr.begin(), sAddStr.end(), buffer_.begin() + length_);
    length_ += static_cast<std::int32_t>(n);
}

void StringBuffer::Text(const QString& sNewText) {
    buffer_ = sNewText;
    length_ = static_cast<std::int32_t>(sNewText.size());
    // No padding is left, so the next non-empty Append grows the storage.
    capacity_ = length_;
}

void StringBuffer::Clear() {
    buffer_.clear();
    length_ = 0;
    capacity_ = 0;
}

QByteArray StringBuffer::c_str(bool blNullChar) const {
    QByteArray bytes = vb::cp932::Encode(View());
    if (blNullChar)
        bytes.append('\0');
    return bytes;
}

QString StringBuffer::SubString(std::int32_t nStart, std::int32_t nLen) const {
    if (nStart < 1 || nLen < 0)
        throw vb::VbError(
            vb::vbObjectError + 16, QStringLiteral("StringBuffer"),
            QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました"));
    // Widened so that start + nLen cannot overflow 32 bits.
    const std::int64_t start = nStart;
    if (nLen != 0) {
        // The count runs past the end: with length 5, (4, 10) gives characters 4 and 5, and (7, 1)
        // gives empty.
        if (length_ < start + nLen - 1)
            return start > length_ ? QString() : buffer_.mid(nStart - 1, length_ - nStart + 1);
        return buffer_.mid(nStart - 1, nLen);
    }
    return length_ >= start ? buffer_.mid(nStart - 1, length_ - nStart + 1) : QString();
}
