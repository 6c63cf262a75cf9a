#pragma once

namespace ZMedia {

// Every event a module reports. The comment of each code lists the values
// that travel with it, in order (int, int64, double, str = const char*, or a
// pointer type).
enum NotifyType {
    // Video render.
    NOTIFY_VIDEO_RENDER_START = 10001,           // -
    NOTIFY_FIRST_FRAME_RENDERED = 10002,         // -
    NOTIFY_VIDEO_RENDER_END_EMPTY = 10003,       // -
    NOTIFY_VIDEO_FRAME_RENDERED = 10006,         // -
    NOTIFY_VIDEO_RENDER_BIND_FAILED = 10007,     // error code of an error command only
    NOTIFY_VIDEO_RENDER_PROGRESS = 11001,        // int64 position ms
    NOTIFY_VIDEO_RENDER_END = 11002,             // -
    NOTIFY_VIDEO_QUALITY_CHANGED = 11004,        // int previous, int new, int quality serial
    NOTIFY_VIDEO_SEI = 11005,                    // AVFrameSideData*
    NOTIFY_SHOOT_VIDEO_SUCCESS = 11006,          // unsigned char* rgba, int w, int h, int bpp
    NOTIFY_SHOOT_VIDEO_FAILED = 11007,           // -
    NOTIFY_VIDEO_SIZE_CHANGED = 11008,           // int w, int h
    NOTIFY_VIDEO_RENDER_DATA = 11009,            // int w, int h, unsigned char*, int64 size, int type
    NOTIFY_VIDEO_DATA_TYPE_UNSUPPORTED = 11010,  // -
    NOTIFY_VIDEO_RENDER_STARVED = 11101,         // -

    // Audio render.
    NOTIFY_AUDIO_RENDER_START = 12002,         // -
    NOTIFY_AUDIO_RENDER_END = 12003,           // -
    NOTIFY_AUDIO_RENDER_PROGRESS = 12006,      // int64 position ms
    NOTIFY_AUDIO_QUALITY_CHANGED = 12007,      // int previous, int new, int quality serial
    NOTIFY_AUDIO_VOLUME_CHANGED = 12008,       // int volume
    NOTIFY_AUDIO_MUTE_CHANGED = 12009,         // int muted
    NOTIFY_AUDIO_RENDER_DATA = 12010,          // int rate, int format, int channels,
                                               // int64 layout, unsigned char*, int64 size
    NOTIFY_AUDIO_DEVICE_START_RESULT = 12050,  // int started
    NOTIFY_AUDIO_DEVICE_INTERRUPT = 12051,     // int force type, int hint
    NOTIFY_AUDIO_RENDER_UNDERRUN = 12101,      // -

    // Buffering and progress.
    NOTIFY_BUFFERING_START = 13000,      // int strategy
    NOTIFY_BUFFERING_END = 13001,        // int strategy
    NOTIFY_RENDER_PROGRESS = 13002,      // int64 position ms
    NOTIFY_LIVE_SPEED_NORMAL = 13003,    // -
    NOTIFY_LIVE_SPEED_CATCH_UP = 13004,  // -

    // Subtitles.
    NOTIFY_SUBTITLE_TEXT_CHANGED = 14001,   // str text
    NOTIFY_SUBTITLE_CHANGED = 14002,        // str name
    NOTIFY_SUBTITLE_DISABLED = 14003,       // -
    NOTIFY_SUBTITLE_ENABLED = 14004,        // -
    NOTIFY_SUBTITLE_LOAD_RESULT = 14005,    // str name, int loaded
    NOTIFY_SUBTITLE_DECODE_RESULT = 14006,  // str name, int parsed

    // Input and quality switch. "stats" is: int node count, int64 bytes,
    // int64 start ms, int64 end ms, int serial, int quality serial.
    NOTIFY_STREAM_OPENED = 40002,               // int64 duration ms
    NOTIFY_INPUT_CACHE_INCREASE = 40003,        // int count, int64 bytes, int64 start, int64 end,
                                                // int flag, int serial, int quality serial
    NOTIFY_INPUT_CACHE_DECREASE = 40004,        // stats
    NOTIFY_STREAM_END_WITHOUT_PACKET = 40005,   // -
    NOTIFY_QUALITY_SWITCH_START = 40010,        // int quality, int switch id, int 0 (argc 2 or 3)
    NOTIFY_QUALITY_SWITCH_APPLIED = 40011,      // int switch id, int64 position, int64 first position
    NOTIFY_QUALITY_SWITCH_FAILED = 40012,       // int quality, int switch id
    NOTIFY_QUALITY_SWITCH_CANCELED = 40013,     // int quality, int replaced switch id
    NOTIFY_QUALITY_SWITCH_RETRY_LATER = 40014,  // -
    NOTIFY_STREAM_READ_ERROR = 40100,           // int error
    NOTIFY_STREAM_OPEN_ERROR = 40101,           // str url, int error
    NOTIFY_STREAM_RECONNECT_START = 40103,      // str url, int retry
    NOTIFY_STREAM_RECONNECT_END = 40104,        // str url, int result, int retry, int new serial
    NOTIFY_HTTP_OPEN_START = 40110,             // StreamElement*, int retry, str url
    NOTIFY_HTTP_OPEN_END = 40111,               // StreamElement*, int retry, str url, int status,
                                                // int error, int64 file size
    NOTIFY_TCP_OPEN_START = 40112,              // StreamElement*, int retry, str url
    NOTIFY_TCP_OPEN_END = 40113,                // StreamElement*, int retry, str url, str ip,
                                                // int port, int error
    NOTIFY_CODEC_NOT_SUPPORTED = 40120,         // int codec id

    // Decoding.
    NOTIFY_DECODE_CACHE_INCREASE = 50002,       // stats
    NOTIFY_DECODE_CACHE_DECREASE = 50003,       // stats
    NOTIFY_VIDEO_DECODE_TYPE = 50005,           // int 30 hardware, 1 software, 2 none
    NOTIFY_DECODE_SEND_PACKET_ERROR = 50006,    // int decoder type, int error
    NOTIFY_DECODE_OPEN_CODEC_ERROR = 50007,     // int decoder type
    NOTIFY_DECODE_RECEIVE_FRAME_ERROR = 50008,  // int decoder type, int error

    // Seek and prepare.
    NOTIFY_SEEK_FAILED = 61001,          // int64 position ms
    NOTIFY_SEEK_SUCCESS = 61002,         // int64 position ms
    NOTIFY_START_SEEK_FAILED = 62001,    // int64 position ms, int accurate
    NOTIFY_PREPARE_INTERRUPTED = 62003,  // -

    // Audio transform queue.
    NOTIFY_TRANSFORM_CACHE_INCREASE = 70000,      // stats
    NOTIFY_TRANSFORM_CACHE_DECREASE = 70001,      // stats
    NOTIFY_AUDIO_TRANSFORM_MISSING = 70002,       // error code of an error command only
    NOTIFY_TRANSFORM_FORMAT_UNSUPPORTED = 70003,  // -

    // Download, frame rate and bitrate.
    NOTIFY_DOWNLOAD = 80000,  // int64 bytes, int64 cached end ms
    NOTIFY_FPS = 80001,       // int frames
    NOTIFY_BITRATE = 80002,   // int64 bitrate

    NOTIFY_COMMAND_NOT_ALLOWED = 90000,  // str command name, int state
    NOTIFY_SPEED_CHANGED = 100000,       // double speed
    NOTIFY_VIDEO_RENDER_TOO_LATE = 100001,  // int64 lateness ms
};

}  // namespace ZMedia
