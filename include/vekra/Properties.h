// Properties: every property class of the framework in one include.
#ifndef VEKRA_PROPERTIES_H
#define VEKRA_PROPERTIES_H

#include "vekra/BooleanProperty.h"
#include "vekra/ColorProperty.h"
#include "vekra/DoubleProperty.h"
#include "vekra/GraphProperty.h"
#include "vekra/IntegerProperty.h"
#include "vekra/LayoutProperty.h"
#include "vekra/SizeProperty.h"
#include "vekra/StringProperty.h"
#include "vekra/VectorProperties.h"

#endif
