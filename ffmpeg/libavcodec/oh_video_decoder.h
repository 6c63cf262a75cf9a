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

#ifndef AVCODEC_OH_VIDEO_DECODER_H
#define AVCODEC_OH_VIDEO_DECODER_H

/**
 * @file
 * The decoders "h264_oh" and "hevc_oh" hand decoding to the OpenHarmony
 * video decoder. Their frames (AV_PIX_FMT_OH) hold no pixels: data[3]
 * names an OS output buffer, shown on the "oh" device's native window by
 * av_oh_video_decoder_render_output_buffer().
 */

/**
 * Render a frame's picture onto the device's native window. A buffer is
 * rendered or given back at most once: a second call, or a call for a frame
 * from before the last flush, does nothing and returns 0.
 *
 * @param output_buffer the frame's data[3]
 * @return 0, or AVERROR_EXTERNAL when the OS refused
 */
int av_oh_video_decoder_render_output_buffer(void *output_buffer);

#endif /* AVCODEC_OH_VIDEO_DECODER_H */
