/*
 * Wires vector symbols into the model. It stores the preview folder and registers a factory that
 * creates a clsPropertyVector for SymbolType::Vector. It installs a getter and setter for morph
 * targets, and gives layers a shape counter. Each hook casts the property object to
 * clsPropertyVector and falls back when the cast fails.
 */
#include "import/vector/VectorKind.h"

#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"

void RegisterVectorKind(const QString& previewFolder) {
    clsPropertyVector::PreviewFolder(previewFolder);
    PropertyFactory::Register(SymbolType::Vector,
                              [] { return std::make_shared<clsPropertyVector>(); });
    // For property objects of other kinds, the getter yields null and the setter does nothing, so
    // a non-vector symbol reads as having no morph target and ignores a write.
    SymbolReferences::Install({[](const PropertyObject& p) -> std::shared_ptr<clsSymbolData> {
                                   const auto* vector = dynamic_cast<const clsPropertyVector*>(&p);
                                   return vector ? vector->MorphSymbol() : nullptr;
                               },
                               [](PropertyObject& p, std::shared_ptr<clsSymbolData> target) {
                                   if (auto* vector = dynamic_cast<clsPropertyVector*>(&p))
                                       vector->MorphSymbol(std::move(target));
                               }});
    // A vector counts as many shapes as its image has sub-shapes. A symbol that is not a vector,
    // or a vector without an image, counts as 1.
    clsLayer::SetShapeCounter([](const clsSymbolData& symbol) -> std::int32_t {
        const auto* vector = dynamic_cast<const clsPropertyVector*>(symbol.PropertyData().get());
        if (!vector || !vector->inVector())
            return 1;
        return vector->inVector()->colShapeData()->Count();
    });
}
