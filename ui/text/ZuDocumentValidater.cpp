/*
 * The class record of ZuDocumentValidater; every member is defined inline in its header.
 */
#include "ui/text/ZuDocumentValidater.h"

ZU_DEFINE_CLASS(ZuDocumentValidater, ZuRttiObject, ZU_TAG('D', 'V', 'E', 'R'))
