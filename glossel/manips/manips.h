/* The scene draggers and manipulators of libglossel (C++ over Coin):
 * SoGestureDragger, SoHideManipElement, SoHideManip,
 * SoHideableTransformManip, SoGraphPaper, SoShadow, SoShadowDragger,
 * SoScreenPlaneDragger, SoScreenCompoundDragger, SoRotateJackDragger,
 * SoRefPlaneDragger, and SoNewManips, which registers them all.
 * Link with libglossel before libCoin. */
#ifndef GLOSSEL_MANIPS_MANIPS_H
#define GLOSSEL_MANIPS_MANIPS_H

#include "glossel/manips/SoGestureDragger.h"
#include "glossel/manips/SoGraphPaper.h"
#include "glossel/manips/SoHideManip.h"
#include "glossel/manips/SoHideManipElement.h"
#include "glossel/manips/SoHideableTransformManip.h"
#include "glossel/manips/SoNewManips.h"
#include "glossel/manips/SoRefPlaneDragger.h"
#include "glossel/manips/SoRotateJackDragger.h"
#include "glossel/manips/SoScreenCompoundDragger.h"
#include "glossel/manips/SoScreenPlaneDragger.h"
#include "glossel/manips/SoShadow.h"
#include "glossel/manips/SoShadowDragger.h"
#include "glossel/manips/SoUnknownEngine.h"

#endif
