// Reading the values of the command line's options: the plain decimal numbers they take, the
// dead zone's percent, the render scale, an option's value given apart or after '=', and what is
// wrong with a -geometry value. Each refuses what it cannot read whole rather than take its start.
#ifndef HOVERDRIFT_APP_SHELL_OPTIONVALUES_H
#define HOVERDRIFT_APP_SHELL_OPTIONVALUES_H

#include <string>

#include "app/platform/geometry.h"

// Whether `value` is a plain decimal number: digits with at most one point among or after them
// (15, 7.5, .5), and nothing else: no sign, space, hexadecimal or exponent, which strtod would
// all take.
bool plainDecimal(const char* value);

// A percent from 0 to the pads' largest dead zone, written as a plain decimal number (such as 15
// or 7.5), into *share as a share of 1. False for anything else, an empty value included.
bool readDeadZone(const char* value, double* share);

// A scale from RenderScale::kLeast to kMost written as a plain decimal number (such as 0.5 or 1),
// into *scale, or "auto", into *automatic. False for anything else, an empty value included.
bool readRenderScale(const char* value, double* scale, bool* automatic);

// `arg` is `option` alone (its value the next argument, or null when there is none) or
// `option=VALUE`: true, with the value in *value and *separate telling which.
bool optionValue(const char* arg, const char* option, const char* next, const char** value,
                 bool* separate);

// A plain decimal number (as plainDecimal has it), whole, into *out.
bool readNumber(const char* value, double* out);

// What is wrong with a -geometry value, or an empty string when GLUT may have it.
std::string geometryError(const char* value, const GeometrySize& size);

#endif  // HOVERDRIFT_APP_SHELL_OPTIONVALUES_H
