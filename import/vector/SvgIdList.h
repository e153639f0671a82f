#pragma once

#include "core/vb/VbError.h"
#include "import/vector/clsSvgIDInfo.h"

#include <QHash>
#include <QString>

#include <memory>
#include <variant>

class clsSvgGradientData;

// The names of one SVG document: entity values, element ranges and gradients in one name space.
// Names match exactly (ids are case-sensitive); a name can be given once only.
class SvgIdList {
public:
    using Entry = std::variant<QString, clsSvgIDInfo, std::shared_ptr<clsSvgGradientData>>;

    // A second entry under a name raises the duplicate-key error 457.
    void Add(const QString& name, Entry entry) {
        if (entries_.contains(name))
            vb::raise(vb::err::DuplicateKey, QStringLiteral("colSvgID"));
        entries_.insert(name, std::move(entry));
    }
    // The entry, or nullptr.
    const Entry* Find(const QString& name) const {
        const auto it = entries_.constFind(name);
        return it == entries_.constEnd() ? nullptr : &*it;
    }
    std::int32_t Count() const { return static_cast<std::int32_t>(entries_.size()); }

private:
    QHash<QString, Entry> entries_;
};
