#include "model/CQuadricPiece.h"
