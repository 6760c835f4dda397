#include "LinhaApontamento.h"
