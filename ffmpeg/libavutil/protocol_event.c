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

#include "error.h"
#include "mem.h"
#include "protocol_event.h"
#include "thread.h"

/* The open contexts. The option text is only an address, so it is checked
 * against this list before anything is called through it. */
static AVMutex registry_lock = AV_MUTEX_INITIALIZER;
static AVProtocolEventContext **registry;
static unsigned registry_count, registry_size;

static int registry_add(AVProtocolEventContext *ctx)
{
    int ret = 0;

    ff_mutex_lock(&registry_lock);
    if (registry_count == registry_size) {
        unsigned size = registry_size ? 2 * registry_size : 8;
        AVProtocolEventContext **grown = av_realloc_array(registry, size, sizeof(*registry));
        if (grown) {
            registry      = grown;
            registry_size = size;
        } else {
            ret = AVERROR(ENOMEM);
        }
    }
    if (!ret)
        registry[registry_count++] = ctx;
    ff_mutex_unlock(&registry_lock);
    return ret;
}

static void registry_remove(AVProtocolEventContext *ctx)
{
    ff_mutex_lock(&registry_lock);
    for (unsigned i = 0; i < registry_count; i++) {
        if (registry[i] == ctx) {
            registry[i] = registry[--registry_count];
            break;
        }
    }
    if (!registry_count) {
        av_freep(&registry);
        registry_size = 0;
    }
    ff_mutex_unlock(&registry_lock);
}

int av_protocol_event_context_alloc(AVProtocolEventContext **out, void *opaque)
{
    AVProtocolEventContext *ctx = av_mallocz(sizeof(*ctx));

    if (!ctx)
        return AVERROR(ENOMEM);
    if (registry_add(ctx) < 0) {
        av_free(ctx);
        return AVERROR(ENOMEM);
    }
    ctx->opaque = opaque;
    *out = ctx;
    return 0;
}

int av_protocol_event_context_open(AVProtocolEventContext **out, void *opaque)
{
    return av_protocol_event_context_alloc(out, opaque);
}

void av_protocol_event_context_close(AVProtocolEventContext *ctx)
{
    if (!ctx)
        return;
    registry_remove(ctx);
    av_free(ctx);
}

void av_protocol_event_context_closep(AVProtocolEventContext **pctx)
{
    if (!pctx || !*pctx)
        return;
    av_protocol_event_context_close(*pctx);
    *pctx = NULL;
}

AVProtocolEventContext *av_protocol_event_context_find(const char *text)
{
    AVProtocolEventContext *found = NULL;
    void *addr = NULL;

    if (!text || sscanf(text, "%p", &addr) != 1 || !addr)
        return NULL;
    ff_mutex_lock(&registry_lock);
    for (unsigned i = 0; i < registry_count; i++) {
        if (registry[i] == addr) {
            found = registry[i];
            break;
        }
    }
    ff_mutex_unlock(&registry_lock);
    return found;
}

static void emit(AVProtocolEventContext *ctx, int event, const char *protocol, void *record)
{
    if (ctx && ctx->callback)
        ctx->callback(ctx, event, protocol, record);
}

#define EMITTER(name, event)                                                        \
void name(AVProtocolEventContext *ctx, const char *protocol, void *record)          \
{                                                                                   \
    emit(ctx, event, protocol, record);                                             \
}

EMITTER(av_protocol_event_start_open,         AV_PROTOCOL_EVENT_START_OPEN)
EMITTER(av_protocol_event_end_open,           AV_PROTOCOL_EVENT_END_OPEN)
EMITTER(av_protocol_event_start_seek,         AV_PROTOCOL_EVENT_START_SEEK)
EMITTER(av_protocol_event_end_seek,           AV_PROTOCOL_EVENT_END_SEEK)
EMITTER(av_protocol_io_traffic_event_reading, AV_PROTOCOL_EVENT_IO_READING)
EMITTER(av_protocol_io_traffic_event_writing, AV_PROTOCOL_EVENT_IO_WRITING)
EMITTER(av_protocol_event_start_reconnect,    AV_PROTOCOL_EVENT_START_RECONNECT)
EMITTER(av_protocol_event_end_reconnect,      AV_PROTOCOL_EVENT_END_RECONNECT)
