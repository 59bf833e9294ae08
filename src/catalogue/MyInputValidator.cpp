#include "catalogue/MyInputValidator.h"
