#include "app/ShellProjectServices.h"

#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/clsFontAdmin.h"
#include "swf/mdlSWFTag.h"

ShellProjectServices::ShellProjectServices() {
    NewFontAdmin(mdlSWFTag::CurrentSWFVersion < 5);
}

void ShellProjectServices::NewFontAdmin(bool blSJis) {
    fonts_ = std::make_shared<clsFontAdmin>();
    fonts_->blSJis(blSJis);
}

void ShellProjectServices::SetOutLine(clsSymbolData& symbol) {
    if (const auto* text = dynamic_cast<const clsPropertyText*>(symbol.PropertyData().get()))
        fonts_->SetOutLine(*text);
}

std::int32_t ShellProjectServices::CurrentSWFVersion() const {
    return mdlSWFTag::CurrentSWFVersion;
}

void ShellProjectServices::CurrentSWFVersion(std::int32_t value) {
    mdlSWFTag::CurrentSWFVersion = value;
}

ShellProjectServices* ShellProjectServices::Installed() {
    return dynamic_cast<ShellProjectServices*>(&ProjectServices::Current());
}
