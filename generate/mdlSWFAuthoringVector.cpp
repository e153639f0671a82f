#include "generate/mdlSWFAuthoringVector.h"

#include "core/StageSize.h"
#include "core/prompt.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "model/elements/clsObjVector.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineShape.h"

namespace mdlSWFAuthoring {

namespace {

clsPropertyVector& vectorOf(clsSymbolData& symbol) {
    auto* p = dynamic_cast<clsPropertyVector*>(symbol.PropertyData().get());
    if (!p)
        vb::raise(vb::err::ObjectNotSet, QStringLiteral("DefineVectorShape"));
    return *p;
}

// The bitmaps of the image into frame 1. A bitmap already in this movie's registry under its ID
// was defined by an earlier definition sharing it; numbering it again would leave that earlier
// tag carrying the new ID too.
void defineBitmaps(clsSWFAdmin& swf, const clsVectorData& image) {
    for (const auto& bitmap : *image.colBitmap()) {
        if (bitmap->ID() != 0 && swf.DefineObj(bitmap->ID()) == bitmap)
            continue;
        bitmap->ID(swf.DefineID() + 1);
        swf.DefineID(bitmap->ID());
        // Registered under its ID, so that the position in the registry stays the ID.
        swf.colDefineObj()->Add(bitmap);
        swf.AddTag(1, bitmap, true);
    }
}

void stillShape(clsSWFAdmin& swf, const clsPropertyVector& p, bool newStyles, std::int32_t frame) {
    const auto shape = p.inVector2(newStyles);
    swf.AddTag(frame, swf.GetNewShape(3, shape.get()), true);
}

// A temporary vector symbol; never in the library.
std::shared_ptr<clsSymbolData> newVectorSymbol(std::shared_ptr<clsPropertyVector>& property) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(SymbolType::Vector);
    property = std::make_shared<clsPropertyVector>();
    symbol->PropertyData(property);
    return symbol;
}

// The image of `p`, through the element's corners when it is free-transformed; `divided`
// notes the element's division then.
std::shared_ptr<clsVectorData> elementImage(const clsPropertyVector& p, const clsObjVector& e,
                                            bool& divided) {
    if (!e.blFreeTransEx())
        return p.inVector();
    divided = e.blDivide();
    if (!p.inVector())
        vb::raise(vb::err::ObjectNotSet, QStringLiteral("DefineFreeTransVector"));
    const QString source = QStringLiteral("DefineFreeTransVector");
    return p.inVector()->GetFreeTransVector(
        StageSize::Twips(p.Width(), source), StageSize::Twips(p.height(), source),
        e.FreeTransPoint(0), e.FreeTransPoint(1), e.FreeTransPoint(2), e.FreeTransPoint(3));
}

} // namespace

void DefineVectorShape(clsSWFAdmin& swf, clsSymbolData& symbol, std::int32_t frame) {
    const auto& p = vectorOf(symbol);
    if (!p.inVector())
        vb::raise(vb::err::ObjectNotSet, QStringLiteral("DefineVectorShape"));
    defineBitmaps(swf, *p.inVector());
    const std::int32_t slot = symbol.DefineNum();
    const auto& target = p.MorphSymbol();
    if (slot == 2 || !target) {
        stillShape(swf, p, slot != 1, frame);
        return;
    }
    const auto& t = vectorOf(*target);
    if (p.CheckMorph(t) != 0) {
        prompt::MsgBox(QStringLiteral("モーフィングできませんでした。[ID：") +
                           QString::number(symbol.ID()) + QStringLiteral("→ID：") +
                           QString::number(target->ID()) + QStringLiteral("]"),
                       prompt::Buttons::OKOnly, prompt::Icon::Critical,
                       QStringLiteral("モーフィング正当性チェック"));
        stillShape(swf, p, slot != 1, frame);
        return;
    }
    if (slot != 0 || !p.blDivide()) {
        const auto start = p.inVector2(false);
        const auto end = t.inVector2(false);
        swf.AddTag(frame, swf.GetNewMorphShape(*start, *end), true);
        return;
    }
    // One morph shape per sub-shape, at consecutive IDs; the placements give each its own depth.
    const auto& shapes = *p.inVector()->colShapeData();
    for (std::int32_t k = 1; k <= shapes.Count(); ++k) {
        const auto start = p.SetPrmVector2(*p.inVector()->ShapeDataTbl(k));
        const auto end = t.SetPrmVector2(*t.inVector()->ShapeDataTbl(k));
        swf.AddTag(frame, swf.GetNewMorphShape(*start, *end), true);
    }
}

std::int32_t DefineFreeTransVector(clsSWFAdmin& swf, const clsPropertyVector& source,
                                   const clsObjVector& a, const clsObjVector* b,
                                   std::int32_t startFrame, std::int32_t& count) {
    std::shared_ptr<clsPropertyVector> tp;
    const auto t = newVectorSymbol(tp);
    source.CopyToLineOption(*tp);
    tp->Width(source.Width());
    tp->height(source.height());
    bool aDivided = false;
    tp->inVector(elementImage(source, a, aDivided));
    if (b) {
        std::shared_ptr<clsPropertyVector> mp;
        const auto m = newVectorSymbol(mp);
        const auto* own =
            source.MorphSymbol()
                ? dynamic_cast<const clsPropertyVector*>(source.MorphSymbol()->PropertyData().get())
                : nullptr;
        bool bDivided = false;
        const clsPropertyVector& endSource = own ? *own : source;
        endSource.CopyToLineOption(*mp);
        mp->Width(endSource.Width());
        mp->height(endSource.height());
        mp->inVector(elementImage(endSource, *b, bDivided));
        tp->MorphSymbol(m);
        tp->blDivide(own ? source.blDivide() || aDivided : aDivided || bDivided);
    }
    // A mask layer's shape is one piece: its clip depth covers one depth.
    if (count != 0)
        tp->blDivide(false);
    DefineVectorShape(swf, *t, startFrame == 1 ? 1 : 2);
    count = tp->blDivide() && tp->inVector() ? tp->inVector()->colShapeData()->Count() : 1;
    // A morph that failed its check is one still shape.
    const auto last =
        std::dynamic_pointer_cast<clsSWFTagDefineShape>(swf.DefineObj(swf.DefineID()));
    if (last && last->Ver() > 0)
        count = 1;
    return swf.DefineID() - count + 1;
}

} // namespace mdlSWFAuthoring
