// Placeholder; the model's shared piece drawing goes here.
#ifndef HOVERDRIFT_MODEL_CQUADRICPIECE_H
#define HOVERDRIFT_MODEL_CQUADRICPIECE_H
#endif
