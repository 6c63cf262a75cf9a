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

#ifndef AVUTIL_HWCONTEXT_OH_H
#define AVUTIL_HWCONTEXT_OH_H

/**
 * OpenHarmony device: only the native window the video decoder renders
 * its pictures onto. Frames of this type carry no pixel data.
 *
 * Created with av_hwdevice_ctx_create() and the option "native_window",
 * the window's address as printed by "%p".
 */
typedef struct AVOHDeviceContext {
    /**
     * The OHNativeWindow the decoder renders to; NULL until set. It
     * belongs to whoever created the device.
     */
    void *native_window;
} AVOHDeviceContext;

#endif /* AVUTIL_HWCONTEXT_OH_H */
