/*
 * Constructs a DelegatingElement whose inner_ holds a new plain element for the forwarded members
 * to act on.
 */
#include "model/elements/DelegatingElement.h"

#include "model/elements/PlainLayerObjElement.h"

DelegatingElement::DelegatingElement() : inner_(std::make_shared<PlainLayerObjElement>()) {}
