#pragma once

#include "swf/AuthoringBridge.h"

// The services the SWF writer calls back into generation for: the application installs them at
// start-up with AuthoringBridge::Install(&mdlSWFAuthoring::Services()).
namespace mdlSWFAuthoring {

AuthoringServices& Services();

} // namespace mdlSWFAuthoring
