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

/**
 * @file
 * Connection events of network protocols, delivered to whoever opened the
 * input.
 *
 * The opener allocates a context, sets its callback and passes the context's
 * address, printed with "%p", in the protocol option
 * "protocol_event_dispatcher". Protocols only call through contexts that are
 * currently open, so a stale or foreign address raises nothing.
 */

#ifndef AVUTIL_PROTOCOL_EVENT_H
#define AVUTIL_PROTOCOL_EVENT_H

#include <stdint.h>

#define AV_PROTOCOL_EVENT_START_OPEN      1
#define AV_PROTOCOL_EVENT_END_OPEN        2
#define AV_PROTOCOL_EVENT_START_SEEK      11
#define AV_PROTOCOL_EVENT_END_SEEK        12
#define AV_PROTOCOL_EVENT_IO_READING      21
#define AV_PROTOCOL_EVENT_IO_WRITING      22
#define AV_PROTOCOL_EVENT_START_RECONNECT 31
#define AV_PROTOCOL_EVENT_END_RECONNECT   32

typedef struct AVProtocolEventContext AVProtocolEventContext;

/**
 * Called synchronously on the thread that runs the protocol operation.
 * record points to an AVHttpEvent, AVTcpEvent or AVIOTrafficEvent on the
 * caller's stack, valid only during the call.
 */
typedef int (*AVProtocolEventCallback)(AVProtocolEventContext *ctx, int event,
                                       const char *protocol, void *record);

struct AVProtocolEventContext {
    void *reserved;
    void *opaque;
    AVProtocolEventCallback callback;
};

#define AV_PROTOCOL_EVENT_URL_SIZE 4096

/** Record of the "http" protocol's open, seek and reconnect events. */
typedef struct AVHttpEvent {
    uint8_t reserved[8];
    char url[AV_PROTOCOL_EVENT_URL_SIZE];
    int64_t offset;
    int32_t error;
    int32_t code;
    int64_t filesize;
} AVHttpEvent;

/** Record of the "tcp" protocol's open events. */
typedef struct AVTcpEvent {
    int32_t error;
    int32_t family;
    char ip[96];
    int32_t port;
    int32_t fd;
} AVTcpEvent;

/** Record of a read (or write) on a connection. */
typedef struct AVIOTrafficEvent {
    void *handle;
    int32_t size;
} AVIOTrafficEvent;

/**
 * Allocate a zeroed context holding opaque and register it as open.
 * The callback stays unset.
 *
 * @return 0 on success, AVERROR(ENOMEM) with *out untouched on failure
 */
int av_protocol_event_context_alloc(AVProtocolEventContext **out, void *opaque);

/** Same as av_protocol_event_context_alloc(). */
int av_protocol_event_context_open(AVProtocolEventContext **out, void *opaque);

/** Unregister and free a context; NULL is accepted. */
void av_protocol_event_context_close(AVProtocolEventContext *ctx);

/** Close *pctx, if any, and set it to NULL. */
void av_protocol_event_context_closep(AVProtocolEventContext **pctx);

/**
 * Turn the "%p" text of a context's address back into the context.
 *
 * @return the context if the text names one that is open, NULL otherwise
 */
AVProtocolEventContext *av_protocol_event_context_find(const char *text);

void av_protocol_event_start_open(AVProtocolEventContext *ctx, const char *protocol, void *record);
void av_protocol_event_end_open(AVProtocolEventContext *ctx, const char *protocol, void *record);
void av_protocol_event_start_seek(AVProtocolEventContext *ctx, const char *protocol, void *record);
void av_protocol_event_end_seek(AVProtocolEventContext *ctx, const char *protocol, void *record);
void av_protocol_io_traffic_event_reading(AVProtocolEventContext *ctx, const char *protocol, void *record);
void av_protocol_io_traffic_event_writing(AVProtocolEventContext *ctx, const char *protocol, void *record);
void av_protocol_event_start_reconnect(AVProtocolEventContext *ctx, const char *protocol, void *record);
void av_protocol_event_end_reconnect(AVProtocolEventContext *ctx, const char *protocol, void *record);

#endif /* AVUTIL_PROTOCOL_EVENT_H */
