/*
 * This file is part of FFmpeg.
 *
 * FFmpeg is free software; you can redistribute it and/or
 * modify it under the terms of the GNU Lesser General Public
 * License as published by the Free Software Foundation; either
 * version 2.1 of the License, or (at your option) any later version.
 *
 * FFmpeg is distributed in the hope that it will be useful,
 * but WITHOUT ANY WARRANTY; without even the implied warranty of
 * MERCHANTABILITY or FITNESS FOR A PARTICULAR PURPOSE.  See the GNU
 * Lesser General Public License for more details.
 *
 * You should have received a copy of the GNU Lesser General Public
 * License along with FFmpeg; if not, write to the Free Software
 * Foundation, Inc., 51 Franklin Street, Fifth Floor, Boston, MA 02110-1301 USA
 */

#include <stdio.h>
#include <string.h>

#include "common.h"
#include "dict.h"
#include "error.h"
#include "hwcontext.h"
#include "hwcontext_internal.h"
#include "hwcontext_oh.h"
#include "log.h"

static int oh_device_create(AVHWDeviceContext *ctx, const char *device,
                            AVDictionary *opts, int flags)
{
    const AVDictionaryEntry *entry = NULL;
    AVOHDeviceContext *dev = ctx->hwctx;

    if (device && device[0]) {
        av_log(ctx, AV_LOG_ERROR, "Device selection unsupported.\n");
        return AVERROR_UNKNOWN;
    }

    /* The last parsable entry wins; an unparsable one changes nothing. */
    while ((entry = av_dict_iterate(opts, entry))) {
        void *window;

        if (strcmp(entry->key, "native_window"))
            continue;
        if (sscanf(entry->value, "%p", &window) == 1)
            dev->native_window = window;
    }

    return 0;
}

static int oh_device_init(AVHWDeviceContext *ctx)
{
    return 0;
}

static void oh_device_uninit(AVHWDeviceContext *ctx)
{
    /* The window belongs to the device's creator. */
}

const HWContextType ff_hwcontext_type_oh = {
    .type              = AV_HWDEVICE_TYPE_OH,
    .name              = "oh",

    .device_hwctx_size = sizeof(AVOHDeviceContext),

    .device_create     = oh_device_create,
    .device_init       = oh_device_init,
    .device_uninit     = oh_device_uninit,

    .pix_fmts = (const enum AVPixelFormat[]){
        AV_PIX_FMT_OH,
        AV_PIX_FMT_NONE
    },
};
